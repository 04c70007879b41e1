/*
 * Feeds ParseResultLine whole lines of text and checks both outcomes: a well-formed line must give
 * a record with the expected values, a malformed one no record and an error that names the fault.
 * The cases are tables of constants, run as parameterized tests or in loops, so none depends on
 * another having run. The malformed table serves twice, once for what each message says and once
 * for its length and characters. The last part checks how a subject's bytes become UTF-8 and which
 * encoding is reported.
 */
#include "record/result_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/example_line.h"

namespace temiros::record {
namespace {

// Subjects are written unescaped: whatever separators they hold, the line is read from both
// ends and the subject comes back whole.
TEST(ResultLineTest, ReadsSubjectsThatHoldTheSeparators) {
  // The subject runs from the first comma to the last bar before the totals, so what lies between
  // may itself look like a bar or like totals. With "_|_2->2;" the line begins
  // "0,_|_2->2;_|_2->2;", and a reader that stopped at the first "_|_" would find an empty
  // subject. None has more than nine characters, as a longer one is refused.
  const char* subjects[] = {"",      "_",     "|",     "_|_",       "a_|_b",   "x_|",
                            "|_",    "__|__", "a,b",   "a;b,c",     "1->2",    "0,S_|_3",
                            "\"q\"", " lead", "tail ", "a_|_|_|_b", "_|_2->2;"};
  for (const std::string subject : subjects) {
    // The rest of the line agrees with itself, so only the subject is on trial: the one minute
    // record is for minute 2, the minute reached, its 9 drops equal the drops total, and its 12
    // points cover the score at time over, which plus a last blow of 0 gives the score.
    const std::string line = "0," + subject + "_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_";
    const LineResult result = ParseResultLine(line);
    ASSERT_TRUE(result.record.has_value()) << subject << ": " << result.error;
    EXPECT_EQ(result.record->subject, subject);
    EXPECT_EQ(result.record->drops, 9);
    EXPECT_EQ(result.record->minutes.size(), 1u);
  }
}

// A line that must be read and the values its record must hold. Rows are filled in by position, so
// two of the four neighbouring ints exchanged would still compile.
struct GoodLine {
  const char* name;
  std::string line;
  Ending ended;
  int minutesReached, drops, reserveUses, score;
  // The number of minute records, which may be below the minutes reached, as a minute can pass
  // without one: SkippedMinutes reaches minute 4 with records for 1, 3 and 4.
  size_t records;
};

// Lines the game writes at the edges of its formats.
const GoodLine kGoodLines[] = {
    {"LeftBeforeAnyRecord", "0,slow_|_2->1;  0+00;   0=   0+  0_|", Ending::kEsc, 1, 0, 0, 0, 0},
    {"LeftAfterARecord", "0,quit_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_", Ending::kEsc, 1, 11,
     1, 60, 1},
    {"LeftInTheLastMinute", "0,q_|_2->1;  3+00;  99=   0+  0_|_1;08,03,009_", Ending::kEsc, 1, 3, 0,
     99, 1},
    {"NoticedLateAtTheEnd", "0,late_|_2->3;  5+00;   9=   9+  0_|_3;16,05,009_", Ending::kTime, 3,
     5, 0, 9, 1},
    {"NoticedVeryLateAfterTheEscBox",
     "0,box_|_2->6;  5+00;  12=   9+  3_|_1;16,05,009__6;16,00,000_", Ending::kTime, 6, 5, 0, 12,
     2},
    {"TotalsFillTheirFields", "0,wide_|_9->10;123+07;9999=9990+  9_|_8;16,60,9990__10;00,63,000_",
     Ending::kTime, 10, 123, 7, 9999, 2},
    {"TotalsWiderThanTheirFields",
     "0,wider_|_2->2;1234+100;12345=12345+  0_|_1;05,1234,12345__2;00,00,000_", Ending::kTime, 2,
     1234, 100, 12345, 2},
    {"OverflowSetTheScoreBack", "0,ov_|_2->2; 20+00;  10=  10+  0_|_1;16,10,200__2;04,10,050_",
     Ending::kTime, 2, 20, 0, 10, 2},
    {"SkippedMinutes",
     "0,idle_|_4->4; 36+00; 249= 249+  0_|_1;16,10,030__3;04,21,210__4;00,05,009_", Ending::kTime,
     4, 36, 0, 249, 3},
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

// The rows show how far the rules bend. In a game left by Esc the score need not be the sum behind
// it: 60= 0+ 0 is read. In a game that reached its time the sum must hold, but the points of the
// minutes may exceed the score at time over, as in OverflowSetTheScoreBack, where 200 and 50 stand
// against 10. Padding sets a field's least width, not its greatest, so 1234 drops are read.
TEST_P(GoodLineTest, IsRead) {
  const GoodLine& c = GetParam();
  const LineResult result = ParseResultLine(c.line);
  ASSERT_TRUE(result.record.has_value()) << result.error;
  EXPECT_EQ(EndingOf(*result.record), c.ended);
  EXPECT_EQ(result.record->minutesReached, c.minutesReached);
  EXPECT_EQ(result.record->drops, c.drops);
  EXPECT_EQ(result.record->reserveUses, c.reserveUses);
  EXPECT_EQ(result.record->score, c.score);
  EXPECT_EQ(result.record->minutes.size(), c.records);
}

// Each run is named after its row, so the names must be unique and made of letters and digits, or
// GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Cases, GoodLineTest, ::testing::ValuesIn(kGoodLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that must be refused. Many rows alter one spot in a sound line, "0,S07_|_3->3; 41+02;
// 236= 221+ 15_|" followed by kRecords, so that the message can be traced to that spot.
struct BrokenLine {
  const char* name;
  std::string line;
  const char* error;  // the message, or its start
};

// Three minute records that fit the totals used below: 14+13+14 is 41 drops, 70+81+70 is 221
// points, and the last is for minute 3, the minute reached. With a number changed here, rows could
// fail on the sums instead of on their own fault. It must stay above the table, which joins this
// text into its lines: globals in one source file are initialized in the order of their
// definitions.
const std::string kRecords = "_1;12,14,070__2;07,13,081__3;03,14,070_";

// Each record has one drop and no points, so the sums agree with 1000 drops and a score of 0, and
// the minutes rise by one. What is left wrong is the time: the last record is for minute 1000,
// while the head says 9->10.
std::string Thousand() {
  std::string line = "0,many_|_9->10;1000+00;   0=   0+  0_|";
  for (int minute = 1; minute <= 1000; ++minute) {
    line += "_";
    line += std::to_string(minute);
    line += ";16,01,000_";
  }
  return line;
}

// Each field wrong once, then the bars, the cut-off lines and the rules between the fields.
const BrokenLine kBrokenLines[] = {
    {"Empty", "", "the line is empty"},
    {"SequenceNotANumber", "x,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "field 1 (sequence) is not a number: \"x\""},
    {"NoComma", "0 S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "field 1 (sequence) is not a number: \"0 S07_|_3->3;"},
    {"NoCommaAnywhere", "0 S07_|_3->3;  0+02; 236= 221+ 15_|", "no \",\" after field 1 (sequence)"},
    {"SubjectTooLong", "0,S07S07S07S_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "the subject has 10 characters, more than 9"},
    {"SubjectWithAControlCharacter", "0,S\t7_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "the subject holds the control character 0x09"},
    {"MinutesSetNotANumber", "0,S07_|_three->3; 41+02; 236= 221+ 15_|" + kRecords,
     "field 5 (minutes_set) is not a number: \"three\""},
    {"MinutesSetOutOfRange", "0,S07_|_1->3; 41+02; 236= 221+ 15_|" + kRecords,
     "field 5 (minutes_set) is 1, outside 2..9"},
    {"NoArrow", "0,S07_|_3-3; 41+02; 236= 221+ 15_|" + kRecords,
     "no \"->\" after field 5 (minutes_set)"},
    {"MinutesReachedNotANumber", "0,S07_|_3->3x; 41+02; 236= 221+ 15_|" + kRecords,
     "field 7 (minutes_reached) is not a number: \"3x\""},
    {"MinutesReachedZero", "0,S07_|_3->0;  0+00;   0=   0+  0_|",
     "field 7 (minutes_reached) is 0, but a game left in its first minute writes no line"},
    {"DropsNotANumber", "0,S07_|_3->3; 4x+02; 236= 221+ 15_|" + kRecords,
     "field 9 (drops) is not a number: \" 4x\""},
    {"DropsNotPadded", "0,S07_|_3->3;41+02; 236= 221+ 15_|" + kRecords,
     "field 9 (drops) \"41\" is not written as %3d"},
    {"DropsPaddedWithZeros", "0,S07_|_3->3;041+02; 236= 221+ 15_|" + kRecords,
     "field 9 (drops) \"041\" is not written as %3d"},
    {"DropsDoNotAddUp", "0,S07_|_3->3; 42+02; 236= 221+ 15_|" + kRecords,
     "minute records do not add up to the drops field: 41 in the records, 42 in field 9"},
    {"ReserveUsesNotPadded", "0,S07_|_3->3; 41+2; 236= 221+ 15_|" + kRecords,
     "field 11 (reserve_uses) \"2\" is not written as %02d"},
    {"NoPlus", "0,S07_|_3->3; 41 02; 236= 221+ 15_|" + kRecords, "no \"+\" after field 9 (drops)"},
    {"ScoreNegative", "0,S07_|_3->3; 41+02;-236= 221+ 15_|" + kRecords,
     "field 13 (score) is negative: -236"},
    {"ScoreTooLarge", "0,S07_|_3->3; 41+02;99999= 221+ 15_|" + kRecords,
     "field 13 (score) is too large: \"99999\""},
    {"NoEquals", "0,S07_|_3->3; 41+02; 236 221+ 15_|" + kRecords,
     "no \"=\" after field 13 (score)"},
    {"ScoreNotTheSum", "0,S07_|_3->3; 41+02; 237= 221+ 15_|" + kRecords,
     "the final score 237 is not the score at time over 221 plus the last blow 15"},
    {"ScoreAtTimeOverNotANumber", "0,S07_|_3->3; 41+02; 236= 2 1+ 15_|" + kRecords,
     "field 15 (score_at_time_over) is not a number: \" 2 1\""},
    {"ScoreAtTimeOverAboveThePoints",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,070__2;07,13,081__3;03,14,069_",
     "the score at time over 221 is more than the points of the minute records (220)"},
    {"LastBlowNotANumber", "0,S07_|_3->3; 41+02; 236= 221+ 1.5_|" + kRecords,
     "field 17 (last_blow_points) is not a number: \" 1.5\""},
    {"EscGameWithALastBlow", "0,S07_|_3->2; 27+02; 236=   0+ 15_|_1;12,14,070__2;07,13,081_",
     "a game left early (2 of 3 minutes) has a score at time over 0 and a last blow 15"},
    {"EscGameRecordAfterTheEnd", "0,S07_|_3->1; 27+02; 236=   0+  0_|_1;12,14,070__2;07,13,081_",
     "minute record 2 is for minute 2, after the minutes reached (1) of a game left early"},
    {"FirstBarMissing", "0,S07__3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "no \"_|_\" between the subject and the totals"},
    {"LastBarMissing", "0,S07_|_3->3; 41+02; 236= 221+ 15_" + kRecords,
     "no \"_|\" after the totals"},
    {"AllBarsMissing", "0,S07___3->3; 41+02; 236= 221+ 15__" + kRecords,
     "no \"_|\" after the subject or the totals"},
    {"UnderscoreBeforeLastBarMissing", "0,S07_|_3->3; 41+02; 236= 221+ 15|" + kRecords,
     "no \"_\" before the \"|\" that ends the totals"},
    {"CutOffInTheTotals", "0,S07_|_3->3; 41+02; 23", "no \"_|\" after the totals"},
    {"CutOffInTheSubject", "0,S0", "no \"_|\" after the subject or the totals"},
    {"CutOffInARecord", "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,070__2;07,1",
     "minute record 2: cut off, no closing \"_\""},
    {"RecordsWithoutTheirUnderscores", "0,S07_|_3->3; 41+02; 236= 221+ 15_|1;12,14,070_",
     "the minute records do not begin with \"_\""},
    {"TextAfterTheRecords", "0,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords + "x",
     "text after minute record 3: \"x\""},
    {"RecordMinuteNotANumber",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_a;12,14,070__2;07,13,081__3;03,14,070_",
     "minute record 1: field 2 (minute) is not a number: \"a\""},
    {"RecordWeightNotPadded",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;2,14,070__2;07,13,081__3;03,14,070_",
     "minute record 1: field 4 (empty_weight) \"2\" is not written as %02d"},
    {"RecordWeightTooHeavy",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;17,14,070__2;07,13,081__3;03,14,070_",
     "minute record 1: field 4 (empty_weight) is 17, outside 0..16"},
    {"RecordDropsNotANumber",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,1-4,070__2;07,13,081__3;03,14,070_",
     "minute record 1: field 6 (drops) is not a number: \"1-4\""},
    {"RecordPointsNotPadded",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,70__2;07,13,081__3;03,14,070_",
     "minute record 1: field 8 (points) \"70\" is not written as %03d"},
    {"RecordPointsNegative",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,-70__2;07,13,081__3;03,14,070_",
     "minute record 1: field 8 (points) is negative: -70"},
    {"RecordDropsTooLarge",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,1234567,070__2;07,13,081__3;03,14,070_",
     "minute record 1: field 6 (drops) is too large: \"1234567\""},
    {"RecordWithoutItsSemicolon",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1,12,14,070__2;07,13,081__3;03,14,070_",
     "minute record 1: no \";\" after field 2 (minute)"},
    {"MinutesDoNotIncrease",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_2;12,14,070__2;07,13,081__3;03,14,070_",
     "minute numbers do not increase: minute record 2 is for minute 2 after minute 2"},
    {"RecordForMinuteZero",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_0;12,14,070__2;07,13,081__3;03,14,070_",
     "minute record 1 is for minute 0, before 1"},
    {"LastRecordNotTheEndOfTime", "0,S07_|_3->4; 41+02; 236= 221+ 15_|" + kRecords,
     "the last minute record is for minute 3, but the game ran to its end at minute 4 (field 7)"},
    {"TimeGameWithoutRecords", "0,S07_|_3->3;  0+02; 236= 221+ 15_|",
     "a game that ran to its end has no minute record"},
    {"EarlierRecordPastTheTime",
     "0,S07_|_3->4; 41+02; 236= 221+ 15_|_1;12,14,070__3;07,13,081__4;03,14,070_",
     "minute record 2 is for minute 3, not within the time of game (3 minutes)"},
    {"TwoLinesGlued", "0,S07_|_3->3; 41+02; 2360,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
     "the subject has 27 characters, more than 9 (is a line end missing?)"},
    {"AThousandRecords", Thousand(),
     "the last minute record is for minute 1000, but the game ran to its end at minute 10"},
};

class BrokenLineTest : public ::testing::TestWithParam<BrokenLine> {};

// Also pins which fault is named when a line breaks several rules. TimeGameWithoutRecords has a
// score at time over of 221 and no points to cover it, yet the message must be about the missing
// records. Reordering the parser's checks can therefore fail here although the line is still
// refused.
TEST_P(BrokenLineTest, IsRefusedWithItsFault) {
  const BrokenLine& c = GetParam();
  const LineResult result = ParseResultLine(c.line);
  EXPECT_FALSE(result.record.has_value());
  // With position 0, rfind can match only at the very start, so this asks whether the message
  // begins with c.error. Rows may leave out the tail, as NoComma does, but an empty expected text
  // would match any message.
  EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLineTest, ::testing::ValuesIn(kBrokenLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A crafted line cannot drive the terminal its messages go to: the line's own text is shown
// escaped and cut short, and every message is one line.
TEST(BrokenLineQuotingTest, ShowsTheLinesTextEscapedAndCutShort) {
  // Quoted text is cut at 40 characters, counted before escaping. In the last case the carriage
  // return, the escape byte and "[1A" are 5 of them, which leaves room for 35 of the 3000 z,
  // though each control byte then takes four characters in the message.
  const struct {
    const char* name;
    std::string line;
    std::string error;
  } cases[] = {
      {"TerminalCodesInAField", "\x1b[2J\x1b]0;x\x07,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
       "field 1 (sequence) is not a number: \"\\x1b[2J\\x1b]0;x\\x07\""},
      {"LongField", std::string(5000, '7') + "x,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords,
       "field 1 (sequence) is not a number: \"" + std::string(40, '7') + "...\""},
      {"LongTextAfterTheRecords",
       "0,S07_|_3->3; 41+02; 236= 221+ 15_|" + kRecords + "\r\x1b[1A" + std::string(3000, 'z'),
       "text after minute record 3: \"\\x0d\\x1b[1A" + std::string(35, 'z') + "...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LineResult result = ParseResultLine(c.line);
    EXPECT_FALSE(result.record.has_value());
    // Compared whole, not by its start as in the table above, because the closing dots and quote
    // are part of what is tested.
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(BrokenLineQuotingTest, NoMessageHoldsAControlCharacter) {
  for (const BrokenLine& c : kBrokenLines) {
    const std::string error = ParseResultLine(c.line).error;
    for (char ch : error) {
      // Plain char may be signed, and a byte from 0x80 up would then be negative and fail the
      // first comparison. As unsigned it passes, so text beyond ASCII is allowed, while 0x00 to
      // 0x1F and 0x7F are not.
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << c.name << ": " << error;
    }
    // The bound must hold however long the line is: the one from Thousand() has more than 14,000
    // characters.
    EXPECT_LT(error.size(), 200u) << c.name;
  }
}

// The bytes of a subject as they stand in the line, and the text the record must hold for them.
// The two are equal in the rows marked kUtf8 and differ in the others.
struct SubjectCase {
  const char* name;
  std::string bytes;
  std::string utf8;
  // How the bytes were read. Those that are not valid UTF-8, such as 8F A5 E2 E0, are taken as
  // code page 866 and give kCp866NotUtf8. Valid UTF-8 can be turned down too: C3 AB is "ë", which
  // is outside the repertoire, so the two bytes are read as "├" and "л" and give
  // kCp866OutsideRepertoire.
  SubjectEncoding encoding;
};

// "Петр" as the game writes it (UTF-8) and as older files hold it (code page 866); a UTF-8
// character no typed byte gives; code page 866 bytes that happen to be UTF-8 of another script.
// Code page 866 is read as such: 0xF2 is "Є" and 0xFC "№".
const SubjectCase kSubjects[] = {
    {"Ascii", "S07", "S07", SubjectEncoding::kUtf8},
    {"CyrillicUtf8", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80",
     SubjectEncoding::kUtf8},
    {"CyrillicCp866", "\x8F\xA5\xE2\xE0", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80",
     SubjectEncoding::kCp866NotUtf8},
    {"BoxDrawingUtf8", "\xE2\x96\x91x", "\xE2\x96\x91x", SubjectEncoding::kUtf8},
    // The glyph the screen shows for the byte 0xF2, and the code page 866 character of that byte
    // (as an earlier version of the game wrote it).
    {"ScreenGlyphUtf8", "\xE2\x89\xA5", "\xE2\x89\xA5", SubjectEncoding::kUtf8},
    {"Cp866CharacterUtf8", "\xD0\x84", "\xD0\x84", SubjectEncoding::kUtf8},
    {"Cp866UpperEnd", "\xF2\xFC", "\xD0\x84\xE2\x84\x96", SubjectEncoding::kCp866NotUtf8},
    {"UnknownUtf8", "Zo\xC3\xAB", "Zo\xE2\x94\x9C\xD0\xBB",
     SubjectEncoding::kCp866OutsideRepertoire},
    {"Cp866LikeUtf8", "\xE0\xA0\xA1", "\xD1\x80\xD0\xB0\xD0\xB1",
     SubjectEncoding::kCp866OutsideRepertoire},
};

TEST(ResultLineTest, ReadsSubjectsInUtf8AndInCodePage866) {
  for (const SubjectCase& c : kSubjects) {
    SCOPED_TRACE(c.name);
    // The bytes go in unconverted. The separators around them are ASCII, which both encodings
    // share, so the rest of the line reads the same in either.
    const LineResult result =
        ParseResultLine("0," + c.bytes + "_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_");
    ASSERT_TRUE(result.record.has_value()) << result.error;
    EXPECT_EQ(result.record->subject, c.utf8);
    EXPECT_EQ(result.subjectEncoding, c.encoding);
  }
  // Nine Cyrillic letters are nine characters, in either encoding.
  EXPECT_TRUE(ParseResultLine("0,\x8F\x8F\x8F\x8F\x8F\x8F\x8F\x8F\x8F_|_2->2;  0+00;   0=   0+  "
                              "0_|_2;16,00,000_")
                  .record.has_value());
}

}  // namespace
}  // namespace temiros::record
