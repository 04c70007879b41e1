/*
 * Runs LineReader over sources held in memory and checks the lines it hands out, their numbers and
 * flags, and the error left at the end. FromText stands in for a file read in pieces of a chosen
 * size, and ReadAll drains a reader into a list. The same contents are read in several piece
 * sizes, since the lines must not depend on where a read happens to stop.
 */
#include "results/file_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace temiros::results {
namespace {

// A source that hands out contents at most `piece` bytes at a time, then fails with `error`
// (0: ends there).
LineReader::Source FromText(const std::string& contents, size_t piece, int error = 0) {
  return [contents, piece, error, at = size_t{0}](char* buffer, size_t size) mutable {
    // The error comes only once the contents are used up. With error 0 the copy below has 0 bytes
    // left and returns 0, which is the end of the file.
    if (at == contents.size() && error != 0) {
      errno = error;
      return std::ptrdiff_t{-1};
    }
    const size_t n = std::min({piece, size, contents.size() - at});
    std::memcpy(buffer, contents.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

// The defaults describe an ordinary line, so a row can give just the text.
struct Line {
  std::string text;
  bool terminated = true;
  bool tooLong = false;
};

std::vector<Line> ReadAll(LineReader& reader) {
  std::vector<Line> lines;
  FileLine line;
  while (reader.Next(line)) {
    EXPECT_EQ(line.number, static_cast<int64_t>(lines.size() + 1));
    // The text is copied out because the next call fills the same FileLine again.
    lines.push_back({std::string(line.text), line.terminated, line.tooLong});
  }
  return lines;
}

// Exactly the longest text accepted; one more character makes a line too long, which is handed out
// with empty text but still counted.
const std::string kLongest(kLongestLine, 'x');

struct Split {
  const char* name;
  std::string contents;
  std::vector<Line> lines;
};

const Split kSplits[] = {
    {"EmptyFile", "", {}},
    {"OnlyCrLf", "\r\n", {{""}}},
    {"CrLfLines", "a\r\nb\r\n", {{"a"}, {"b"}}},
    {"LfLines", "a\nb\n", {{"a"}, {"b"}}},
    {"MixedEnds", "a\r\nb\nc\r\n", {{"a"}, {"b"}, {"c"}}},
    {"BlankLineBetween", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
    {"LastLineCutOff", "a\r\nb", {{"a"}, {"b", false}}},
    {"CutBetweenCrAndLf", "a\r\nb\r", {{"a"}, {"b", false}}},
    {"CrInsideALine", "a\rb\r\n", {{"a\rb"}}},
    {"NulsInALine", std::string("a\0b\n", 4), {{std::string("a\0b", 3)}}},
    {"TheLongestLine",
     kLongest + "\r\n" + kLongest + "\n" + kLongest,
     {{kLongest}, {kLongest}, {kLongest, false}}},
    {"ALineTooLong", "a\n" + kLongest + "y\r\nb\n", {{"a"}, {"", true, true}, {"b"}}},
    {"ALongCrIsNoLineEnd", kLongest + "\r\r\n", {{"", true, true}}},
    {"AHugeLineBetween",
     "a\r\n" + std::string(1 << 20, '\0') + "\r\nb\r\n",
     {{"a"}, {"", true, true}, {"b"}}},
    {"AHugeLastLineCutOff", "a\n" + std::string(300000, 'z'), {{"a"}, {"", false, true}}},
    {"ManyBareLineEnds", std::string(5000, '\n'), std::vector<Line>(5000, Line{""})},
};

// Whatever pieces the file comes in: a byte at a time, a few bytes, more than a line.
TEST(LineReaderTest, ReadsCrLfAndLfAndNamesCutOffAndLongLines) {
  for (const Split& c : kSplits) {
    // Pieces of one byte part each CR from its LF; the largest can bring many lines in one read.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4097}, size_t{1} << 16}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      LineReader reader(FromText(c.contents, piece), 1000);
      const std::vector<Line> lines = ReadAll(reader);
      ASSERT_EQ(lines.size(), c.lines.size());
      for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        EXPECT_EQ(lines[k].text, c.lines[k].text);
        EXPECT_EQ(lines[k].terminated, c.lines[k].terminated);
        EXPECT_EQ(lines[k].tooLong, c.lines[k].tooLong);
      }
      EXPECT_EQ(reader.Error(), 0);
    }
  }
}

TEST(LineReaderTest, StopsAtAReadErrorAndSaysWhich) {
  // The reads give 4, 4 and 2 bytes and then fail. "half" is not handed out, whereas at a plain
  // end of file it would come as an unterminated line.
  LineReader reader(FromText("a\r\nb\r\nhalf", 4, EIO));
  const std::vector<Line> lines = ReadAll(reader);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "b");
  EXPECT_EQ(reader.Error(), EIO);
}

TEST(LineReaderTest, GoesOnAfterAnInterruptedRead) {
  int calls = 0;
  LineReader::Source inner = FromText("a\nb\n", 1);
  LineReader reader([&](char* buffer, size_t size) {
    // Odd calls fail with EINTR, so each one-byte read, and the end of the file, is interrupted
    // once before it succeeds.
    if (++calls % 2 == 1) {
      errno = EINTR;
      return std::ptrdiff_t{-1};
    }
    return inner(buffer, size);
  });
  const std::vector<Line> lines = ReadAll(reader);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "b");
  EXPECT_EQ(reader.Error(), 0);
}

}  // namespace
}  // namespace temiros::results
