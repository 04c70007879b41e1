#include "record/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace temiros::record {
namespace {

TEST(QuotedTextTest, EscapesEveryControlCharacterAndKeepsTheRest) {
  const struct {
    const char* name;
    std::string text;
    std::string escaped;
  } cases[] = {
      {"Plain", "S07 a_|,;b", "S07 a_|,;b"},
      {"TerminalCodes", "\x1b[2J\x07\r\n\t", "\\x1b[2J\\x07\\x0d\\x0a\\x09"},
      {"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"Cyrillic", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80"},
      // The C1 control CSI as UTF-8, and as a lone byte (a code page 866 letter, or 8-bit CSI).
      {"C1Controls",
       "a\xC2\x9B"
       "1m\x9B",
       "a\\xc2\\x9b1m\\x9b"},
      {"BrokenUtf8", "\xE2\x89 \xFF", "\\xe2\\x89 \\xff"},
      {"Backslash", "C:\\data\\x.tr5", "C:\\data\\x.tr5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapedText(c.text), c.escaped);
    EXPECT_EQ(QuotedExcerpt(c.text), "\"" + c.escaped + "\"");
  }
}

TEST(QuotedTextTest, CutsAnExcerptAtItsLongestLength) {
  const std::string forty(kLongestExcerpt, 'x');
  EXPECT_EQ(QuotedExcerpt(forty), "\"" + forty + "\"");
  EXPECT_EQ(QuotedExcerpt(forty + "y"), "\"" + forty + "...\"");
  EXPECT_EQ(QuotedExcerpt(std::string(100000, '\x1b')).size(), 2 + 4 * kLongestExcerpt + 3);
  // Characters are counted, not bytes: forty Cyrillic letters are shown whole.
  std::string cyrillic;
  for (size_t k = 0; k < kLongestExcerpt; ++k) cyrillic += "\xD0\x9F";
  EXPECT_EQ(QuotedExcerpt(cyrillic), "\"" + cyrillic + "\"");
  EXPECT_EQ(QuotedExcerpt(cyrillic + "\xD0\x9F"), "\"" + cyrillic + "...\"");
  EXPECT_EQ(QuotedExcerpt(""), "\"\"");
}

}  // namespace
}  // namespace temiros::record
