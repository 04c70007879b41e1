// The request log's lines.
#include "server/request_log.h"

#include <gtest/gtest.h>

namespace temiros::server {
namespace {

using namespace std::chrono;

// Fills in LoggedRequest values and compares what LogLine makes of them with the full expected
// text, then checks the time stamp of UtcTime alone. This day is midnight UTC, to which the tests
// add hours down to milliseconds.
constexpr sys_days kChristmas = year{2026} / December / 25;

// One request is changed step by step, so each expected line still carries the fields set before
// it.
TEST(RequestLogTest, OneLinePerRequestWithItsFields) {
  LoggedRequest r;
  r.time = kChristmas + hours(9) + minutes(30) + seconds(5) + milliseconds(7);
  r.address = "192.0.2.7";
  r.method = "POST";
  r.path = "/results";
  r.status = 201;
  r.fileName = "S07.tr5";
  r.bytesIn = 76;
  r.bytesOut = 7;
  EXPECT_EQ(LogLine(r),
            "2026-12-25T09:30:05.007Z \"192.0.2.7\" \"POST\" \"/results\" 201 \"S07.tr5\" in=76 "
            "out=7\n");
  r.gameEvents = "hidden@61.5 shown@64.0 fullscreen-left@70.2";
  EXPECT_EQ(LogLine(r),
            "2026-12-25T09:30:05.007Z \"192.0.2.7\" \"POST\" \"/results\" 201 \"S07.tr5\" in=76 "
            "out=7 events=\"hidden@61.5 shown@64.0 fullscreen-left@70.2\"\n");
  // Emptied, the events vanish from the line altogether, while an empty file name leaves a bare -
  // in its place.
  r.gameEvents = "";
  r.fileName = "";
  r.status = 500;
  r.failure = "results file: Too many levels of symbolic links";
  EXPECT_EQ(LogLine(r),
            "2026-12-25T09:30:05.007Z \"192.0.2.7\" \"POST\" \"/results\" 500 - in=76 out=7 "
            "failure=\"results file: Too many levels of symbolic links\"\n");
}

// The backslash is escaped as well, so a path holding the four characters \x0a cannot look like an
// escaped line feed.
TEST(RequestLogTest, TextFromTheRequestCannotBreakOrForgeALine) {
  LoggedRequest r;
  r.time = kChristmas;
  r.address = "a\"b";
  r.method = "GET";
  r.path = "/x\n2026-12-25T00:00:00.000Z \"evil\"\r\\\x7f";
  r.fileName = "\xD0\x90.tr5";  // UTF-8 stays readable
  r.status = 404;
  const std::string line = LogLine(r);
  EXPECT_EQ(line,
            "2026-12-25T00:00:00.000Z \"a\\x22b\" \"GET\" "
            "\"/x\\x0a2026-12-25T00:00:00.000Z \\x22evil\\x22\\x0d\\x5c\\x7f\" 404 "
            "\"\xD0\x90.tr5\" in=0 out=0\n");
  // The first line feed is also the last character, so there is no other.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(RequestLogTest, TimesAreUtcToTheMillisecond) {
  // Rounding instead of cutting would carry this into the year 2000.
  EXPECT_EQ(UtcTime(sys_days{year{1999} / December / 31} + hours(23) + minutes(59) + seconds(59) +
                    milliseconds(999)),
            "1999-12-31T23:59:59.999Z");
  EXPECT_EQ(UtcTime(sys_days{year{2024} / February / 29}), "2024-02-29T00:00:00.000Z");
}

}  // namespace
}  // namespace temiros::server
