#include "platform/window/screen_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "font_fixture.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

Glyph FixtureGlyph(int f, int g) {
  Glyph glyph{};
  for (int y = 0; y < kGlyphHeight; ++y) glyph[static_cast<size_t>(y)] = FixtureRow(f, g, y);
  return glyph;
}

TEST(ScreenFont, TakesCyrillicLettersFromTheCyrillicFontAndTheRestByCharacter) {
  const ScreenFont font = FixtureScreenFont();
  struct Case {
    uint8_t byte;
    int font;
    int glyph;
  };
  constexpr Case kCases[] = {
      {'A', 0, 'B'},   {'B', 0, 'A'},  // found by character, not by place
      {'z', 0, 'z'},   {0x13, 0, 0x13}, {0xC4, 0, 0xC4}, {0xDB, 0, 0xDB}, {0xF2, 0, 0xF2},
      {0x80, 1, 0x80}, {0x84, 1, 0x84}, {0xAF, 1, 0xAF}, {0xE0, 1, 0xE0}, {0xF1, 1, 0xF1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(font.glyphs[c.byte], FixtureGlyph(c.font, c.glyph)) << "byte " << int{c.byte};
  }
}

TEST(ScreenFont, RefusesFontsOfAnotherSizeOrWithoutACharacter) {
  auto table = Cp437Table();
  const PsfFont cyrillic = ParsePsf(Psf1Font(1, 16, nullptr));
  EXPECT_THROW(BuildScreenFont(ParsePsf(Psf1Font(0, 14, &table)), cyrillic), std::runtime_error);
  table[0x13] = std::u32string(1, U'x');  // no glyph shows "‼" any more
  try {
    BuildScreenFont(ParsePsf(Psf1Font(0, 16, &table)), cyrillic);
    FAIL() << "a font without a character was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("U+203C"), std::string::npos) << e.what();
  }
}

TEST(ScreenFont, AMissingFontNamesItsFileAndPackage) {
  try {
    LoadScreenFont("/nonexistent-font-directory");
    FAIL() << "fonts were read from nowhere";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(kCodePage437FontFile), std::string::npos) << message;
    EXPECT_NE(message.find("console-data"), std::string::npos) << message;
  }
}

// The fonts of the console-data package, which the install script brings.
TEST(ScreenFont, ReadsTheConsoleDataFonts) {
  const std::string dir = ConsoleFontDirectory();
  if (!std::filesystem::exists(dir + "/" + kCodePage437FontFile) ||
      !std::filesystem::exists(dir + "/" + kCyrillicFontFile)) {
    GTEST_SKIP() << "console-data is not installed";
  }
  const ScreenFont font = LoadScreenFont(dir);
  const PsfFont cp437 = ParsePsf(ReadGzipFile(dir + "/" + kCodePage437FontFile));
  const PsfFont cp866 = ParsePsf(ReadGzipFile(dir + "/" + kCyrillicFontFile));
  for (int y = 0; y < kGlyphHeight; ++y) {
    EXPECT_EQ(font.glyphs['A'][static_cast<size_t>(y)], *cp437.Row('A', y));
    EXPECT_EQ(font.glyphs[0xDB][static_cast<size_t>(y)], 0xFF) << "full block, row " << y;
    EXPECT_EQ(font.glyphs[0x84][static_cast<size_t>(y)], *cp866.Row(0x84, y)) << "Д, row " << y;
  }
  EXPECT_NE(font.glyphs[0x84], font.glyphs['D']);
  EXPECT_NE(font.glyphs[0x13], font.glyphs[' ']);
}

}  // namespace
}  // namespace temiros
