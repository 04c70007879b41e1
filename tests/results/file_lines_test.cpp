#include "results/file_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace temiros::results {
namespace {

struct Split {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;
  bool lastTerminated;
};

const Split kSplits[] = {
    {"EmptyFile", "", {}, true},
    {"OnlyCrLf", "\r\n", {""}, true},
    {"CrLfLines", "a\r\nb\r\n", {"a", "b"}, true},
    {"LfLines", "a\nb\n", {"a", "b"}, true},
    {"MixedEnds", "a\r\nb\nc\r\n", {"a", "b", "c"}, true},
    {"BlankLineBetween", "a\r\n\r\nb\r\n", {"a", "", "b"}, true},
    {"LastLineCutOff", "a\r\nb", {"a", "b"}, false},
    {"CutBetweenCrAndLf", "a\r\nb\r", {"a", "b"}, false},
    {"CrInsideALine", "a\rb\r\n", {"a\rb"}, true},
};

TEST(SplitLinesTest, ReadsCrLfAndLfAndNamesACutOffLastLine) {
  for (const Split& c : kSplits) {
    SCOPED_TRACE(c.name);
    const std::vector<FileLine> lines = SplitLines(c.contents);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].number, static_cast<int>(k + 1));
      EXPECT_EQ(lines[k].text, c.lines[k]);
      EXPECT_EQ(lines[k].terminated, k + 1 < lines.size() || c.lastTerminated);
    }
  }
}

}  // namespace
}  // namespace temiros::results
