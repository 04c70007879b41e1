#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace temiros {
namespace {

struct GlyphCase {
  uint8_t byte;
  char32_t glyph;
};

TEST(CodePage, ScreenBytesShowCodePage437WithCyrillicLetters) {
  constexpr GlyphCase kCases[] = {
      {0x00, U' '},      {0x01, U'☺'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x13, U'‼'}, {0x1B, U'←'},
      {0x1F, U'▼'},      {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'А'},
      {0x9F, U'Я'},      {0xA0, U'а'}, {0xAF, U'п'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xC9, U'╔'},      {0xDB, U'█'}, {0xDF, U'▀'}, {0xE0, U'р'}, {0xE6, U'ц'}, {0xEF, U'я'},
      {0xF0, U'Ё'},      {0xF1, U'ё'}, {0xF2, U'≥'}, {0xF8, U'°'}, {0xFC, U'ⁿ'}, {0xFE, U'■'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(GlyphOf(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

TEST(CodePage, EveryScreenByteButZeroComesBackFromItsGlyph) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    EXPECT_EQ(ByteOfTyped(GlyphOf(byte)), byte) << "byte " << b;
  }
  EXPECT_EQ(ByteOfTyped(GlyphOf(0)), uint8_t{' '});
}

TEST(CodePage, TypedCyrillicLettersGiveTheirCodePage866Bytes) {
  // А..Я, а..я, Ё and ё: the letters a Russian keyboard types.
  for (char32_t c = U'А'; c <= U'я'; ++c) {
    const auto byte = ByteOfTyped(c);
    ASSERT_TRUE(byte.has_value()) << "U+" << std::hex << static_cast<uint32_t>(c);
    EXPECT_TRUE((*byte >= 0x80 && *byte <= 0xAF) || (*byte >= 0xE0 && *byte <= 0xEF));
    EXPECT_EQ(GlyphOf(*byte), c);
  }
  struct TypedCase {
    char32_t typed;
    uint8_t byte;
  };
  constexpr TypedCase kCases[] = {
      {U'ц', 0xE6}, {U'Я', 0x9F}, {U'А', 0x80}, {U'п', 0xAF},  {U'р', 0xE0},
      {U'ё', 0xF1}, {U'Ё', 0xF0}, {U'a', 0x61}, {U'\r', 0x0D}, {U'╔', 0xC9},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ByteOfTyped(c.typed), c.byte) << "U+" << std::hex << static_cast<uint32_t>(c.typed);
  }
}

TEST(CodePage, CharactersTheScreenCannotShowGiveNothing) {
  // α and ß are code page 437 at 0xE0/0xE1, where the screen shows Cyrillic; Є is code page 866
  // at 0xF2, where the screen shows ≥.
  for (char32_t c : {U'α', U'ß', U'Є', U'€', U'é', U'😀'}) {
    EXPECT_FALSE(ByteOfTyped(c).has_value()) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(CodePage, Cp866TextBecomesUtf8) {
  EXPECT_EQ(Cp866ToUtf8("\x88\xA2\xA0\xAD\xAE\xA2 Ivan-2"), "Иванов Ivan-2");
  EXPECT_EQ(Cp866ToUtf8("\x9F\xE6\xF0\xF1"), "ЯцЁё");
  // Bytes that are no letters follow code page 866, not the screen's table.
  EXPECT_EQ(Cp866ToUtf8("\xF2\xFC\xFD\xB0"), "Є№¤░");
  EXPECT_EQ(Cp866ToUtf8(""), "");
}

TEST(CodePage, GlyphsBecomeUtf8) {
  EXPECT_EQ(GlyphsToUtf8("\x01\x13\x7F"), "☺‼⌂");
  EXPECT_EQ(GlyphsToUtf8(std::string_view("\x00\x41", 2)), " A");
  EXPECT_EQ(GlyphsToUtf8("\xC9\xCD\xBB \x96\xE6 \xF2\xFC"), "╔═╗ Цц ≥ⁿ");
}

}  // namespace
}  // namespace temiros
