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

// The one character a UTF-8 text holds, or U+FFFD when it holds anything else.
char32_t OnlyCharacterOf(const std::string& utf8) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
  if (utf8.size() == 1 && byte(0) < 0x80) return byte(0);
  if (utf8.size() == 2 && (byte(0) & 0xE0) == 0xC0) {
    return char32_t(byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  }
  if (utf8.size() == 3 && (byte(0) & 0xF0) == 0xE0) {
    return char32_t(byte(0) & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  }
  return U'\uFFFD';
}

// Every code goes the whole way round: the screen shows its glyph, the file stores that glyph,
// and typing the glyph gives the code again, except for the control codes, whose glyphs are
// pictures that cannot be typed, and 0, which shows as a blank.
TEST(CodePage, EveryCodeIsStoredAsShownAndTypedBack) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const char32_t glyph = GlyphOf(byte);
    EXPECT_EQ(OnlyCharacterOf(GlyphsToUtf8(std::string(1, static_cast<char>(byte)))), glyph)
        << "byte " << b;
    const bool control = (b >= 0x01 && b < 0x20) || b == 0x7F;
    if (b == 0) {
      EXPECT_EQ(ByteOfTyped(glyph), uint8_t{' '});
    } else if (control) {
      EXPECT_FALSE(ByteOfTyped(glyph).has_value()) << "byte " << b;
    } else {
      EXPECT_EQ(ByteOfTyped(glyph), byte) << "byte " << b;
    }
    for (int other = 1; other < b; ++other) {
      EXPECT_NE(GlyphOf(static_cast<uint8_t>(other)), glyph) << "bytes " << other << " and " << b;
    }
  }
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
      {U'ц', 0xE6}, {U'Я', 0x9F}, {U'А', 0x80},  {U'п', 0xAF}, {U'р', 0xE0}, {U'ё', 0xF1},
      {U'Ё', 0xF0}, {U'a', 0x61}, {U'\r', 0x0D}, {U'╔', 0xC9}, {U'≥', 0xF2}, {U'²', 0xFD},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ByteOfTyped(c.typed), c.byte) << "U+" << std::hex << static_cast<uint32_t>(c.typed);
  }
}

TEST(CodePage, CharactersTheScreenCannotShowGiveNothing) {
  // α and ß are code page 437 at 0xE0/0xE1, where the screen shows Cyrillic; Є and № are code
  // page 866 at 0xF2 and 0xFC, where the screen shows ≥ and ⁿ.
  for (char32_t c : {U'α', U'ß', U'Є', U'№', U'¤', U'€', U'é', U'😀'}) {
    EXPECT_FALSE(ByteOfTyped(c).has_value()) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(CodePage, TheGlyphsOfControlCodesAreNoKeys) {
  // ♪ is the picture of Enter's code, ◘ of Backspace's, ← of Esc's, ⌂ of Delete's.
  for (char32_t c : {U'♪', U'◘', U'←', U'⌂', U'☺', U'▼', U'◙', U'○'}) {
    EXPECT_FALSE(ByteOfTyped(c).has_value()) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(CodePage, TypedTextIsStoredAsItShows) {
  EXPECT_EQ(GlyphsToUtf8("\x88\xA2\xA0\xAD\xAE\xA2 Ivan-2"), "Иванов Ivan-2");
  EXPECT_EQ(GlyphsToUtf8("\x9F\xE6\xF0\xF1"), "ЯцЁё");
  // The bytes after the letters keep the screen's glyphs: "A≥²B" is stored as "A≥²B".
  EXPECT_EQ(GlyphsToUtf8("A\xF2\xFD"
                         "B"),
            "A≥²B");
  EXPECT_EQ(GlyphsToUtf8("\xF2\xF3\xF4\xF5\xF6\xF7\xFC\xFD"), "≥≤⌠⌡÷≈ⁿ²");
  EXPECT_EQ(GlyphsToUtf8(""), "");
}

TEST(CodePage, GlyphsBecomeUtf8) {
  EXPECT_EQ(GlyphsToUtf8("\x01\x13\x7F"), "☺‼⌂");
  EXPECT_EQ(GlyphsToUtf8(std::string_view("\x00\x41", 2)), " A");
  EXPECT_EQ(GlyphsToUtf8("\xC9\xCD\xBB \x96\xE6 \xF2\xFC"), "╔═╗ Цц ≥ⁿ");
}

// The two cases of the letters the keyboard types, Latin and code page 866, at the edges of
// their ranges; anything else keeps its byte.
TEST(CodePage, LettersChangeCaseBothWays) {
  struct Pair {
    uint8_t upper;
    uint8_t lower;
    const char* glyphs;  // upper and lower as the screen shows them
  };
  constexpr Pair kPairs[] = {{'A', 'a', "Aa"},   {'Z', 'z', "Zz"},   {0x80, 0xA0, "Аа"},
                             {0x8F, 0xAF, "Пп"}, {0x90, 0xE0, "Рр"}, {0x9F, 0xEF, "Яя"},
                             {0xF0, 0xF1, "Ёё"}};
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.glyphs);
    EXPECT_EQ(OtherCase(p.upper), p.lower);
    EXPECT_EQ(OtherCase(p.lower), p.upper);
    EXPECT_EQ(GlyphsToUtf8(std::string{static_cast<char>(p.upper), static_cast<char>(p.lower)}),
              p.glyphs);
  }
  for (uint8_t other : {uint8_t{'5'}, uint8_t{'@'}, uint8_t{'['}, uint8_t{0xB0}, uint8_t{0xDF},
                        uint8_t{0xF2}, uint8_t{0x7F}}) {
    EXPECT_EQ(OtherCase(other), other) << int{other};
  }
}

}  // namespace
}  // namespace temiros
