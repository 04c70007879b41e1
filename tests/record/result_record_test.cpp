/*
 * Checks the formatting of result records against fixed text, and ties it to the parser through
 * one example that must format to a known line and read back to an equal record. Further cases
 * format single minute records and line heads, and derive the ending of a game from its minutes.
 */
#include "record/result_record.h"

#include <gtest/gtest.h>

#include <string>

#include "record/example_line.h"
#include "record/result_line.h"

namespace temiros::record {
namespace {

void ExpectSameRecord(const ResultRecord& a, const ResultRecord& b) {
  EXPECT_EQ(a.sequence, b.sequence);
  EXPECT_EQ(a.subject, b.subject);
  EXPECT_EQ(a.minutesSet, b.minutesSet);
  EXPECT_EQ(a.minutesReached, b.minutesReached);
  EXPECT_EQ(a.drops, b.drops);
  EXPECT_EQ(a.reserveUses, b.reserveUses);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.scoreAtTimeOver, b.scoreAtTimeOver);
  EXPECT_EQ(a.lastBlowPoints, b.lastBlowPoints);
  // A differing count ends this helper, so the loop cannot index past the shorter list. The
  // calling test goes on, as ASSERT leaves only the function it stands in.
  ASSERT_EQ(a.minutes.size(), b.minutes.size());
  for (size_t k = 0; k < a.minutes.size(); ++k) {
    SCOPED_TRACE("minute record " + std::to_string(k + 1));
    EXPECT_EQ(a.minutes[k].minute, b.minutes[k].minute);
    EXPECT_EQ(a.minutes[k].emptyWeight, b.minutes[k].emptyWeight);
    EXPECT_EQ(a.minutes[k].drops, b.minutes[k].drops);
    EXPECT_EQ(a.minutes[k].points, b.minutes[k].points);
  }
}

TEST(ExampleLineTest, IsWhatTheRecordFormatsTo) {
  // The formatter adds the line end and the example is kept without one, which is also how the
  // parser is given it below.
  EXPECT_EQ(FormatResultLine(ExampleRecord()), kExampleLine + "\r\n");
}

TEST(ExampleLineTest, ReadsBackToTheRecord) {
  const LineResult result = ParseResultLine(kExampleLine);
  ASSERT_TRUE(result.record.has_value()) << result.error;
  ExpectSameRecord(*result.record, ExampleRecord());
  EXPECT_EQ(result.subjectEncoding, SubjectEncoding::kUtf8);
  EXPECT_EQ(EndingOf(*result.record), Ending::kTime);
}

// The formats at the edges of their widths: padding, numbers wider than their fields, and a
// game with no minute record.
TEST(FormatTest, PadsEachFieldAsItsFormatSays) {
  const struct {
    const char* name;
    MinuteRecord minute;
    std::string text;
  } minutes[] = {
      {"Narrow", {1, 0, 0, 0}, "_1;00,00,000_"},
      {"Full", {12, 16, 99, 999}, "_12;16,99,999_"},
      {"Wider", {1000, 16, 1234, 12345}, "_1000;16,1234,12345_"},
  };
  for (const auto& c : minutes) EXPECT_EQ(FormatMinuteRecord(c.minute), c.text) << c.name;

  // The sequence is not set, and the "0," expected below relies on its default. The totals need
  // not agree: 1999 plus 1234 is not 12345, and each is written as it stands.
  ResultRecord r;
  r.subject = "a_|,;b";
  r.minutesSet = 9;
  r.minutesReached = 10;
  r.drops = 1234;
  r.reserveUses = 7;
  r.score = 12345;
  r.scoreAtTimeOver = 1999;
  r.lastBlowPoints = 1234;
  EXPECT_EQ(FormatLineHead(r), "0,a_|,;b_|_9->10;1234+07;12345=1999+1234_|");
  EXPECT_EQ(FormatResultLine(r), "0,a_|,;b_|_9->10;1234+07;12345=1999+1234_|\r\n");
  // Minute, empty weight, drops and points, in that order; the last three are padded to two, two
  // and three digits, so 5, 3 and 40 become 05,03,040.
  r.minutes = {{2, 5, 3, 40}};
  EXPECT_EQ(FormatResultLine(r), "0,a_|,;b_|_9->10;1234+07;12345=1999+1234_|_2;05,03,040_\r\n");
}

TEST(EndingTest, ATimeGameIsOneThatReachedItsTime) {
  const struct {
    int set, reached;
    Ending ended;
  } cases[] = {{2, 1, Ending::kEsc},  {2, 2, Ending::kTime}, {2, 3, Ending::kTime},
               {9, 8, Ending::kEsc},  {9, 9, Ending::kTime}, {9, 10, Ending::kTime},
               {5, 12, Ending::kTime}};
  // The time is reached as soon as the minutes reached equal those set, and overshooting does not
  // matter: 9->9 and 5->12 are both kTime, 9->8 is kEsc.
  for (const auto& c : cases) {
    EXPECT_EQ(EndingOf(c.set, c.reached), c.ended) << c.set << "->" << c.reached;
  }
  EXPECT_EQ(EndingName(Ending::kTime), "time");
  EXPECT_EQ(EndingName(Ending::kEsc), "esc");
}

}  // namespace
}  // namespace temiros::record
