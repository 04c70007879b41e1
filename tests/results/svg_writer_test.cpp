#include "results/svg_writer.h"

#include <gtest/gtest.h>

namespace temiros::results {
namespace {

TEST(XmlEscapedTest, EscapesTheSpecialCharactersAndReplacesWhatXmlForbids) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"S07", "S07"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
      {"\xD0\x9F\xE2\x96\x91", "\xD0\x9F\xE2\x96\x91"},  // Cyrillic and box drawing stay
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b"},  // a control character
      {"a\x1B", "a\xEF\xBF\xBD"},
      {"\xEF\xBF\xBF", "\xEF\xBF\xBD"},          // U+FFFF
      {"\x8F\xA5", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // not UTF-8
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong "/"
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // above the BMP
  };
  for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace temiros::results
