/*
 * Checks how the 256 glyphs of the screen font are put together from a code page 437 font and a
 * Cyrillic one, and how the two files are found. FindFontFile looks through folders in order,
 * LoadScreenFont finds, reads and parses both fonts, and BuildScreenFont merges them. Most tests
 * use made fonts whose rows tell the font and glyph they came from; the last one uses the real
 * fonts where they are installed. Errors are checked by the text of their message, which has to
 * tell the user what to mend.
 */
#include "platform/window/screen_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_fixture.h"
#include "platform/window/window_system.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

// The glyph that a screen byte must equal if it was taken from place g of font f.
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
  // Cp437Table swaps A and B, so byte 'A' must bring glyph 'B'. The Cyrillic font has no table and
  // is read by byte. 0x80, 0xAF, 0xE0 and 0xF1 are the edges of its ranges, and 0xF2 is back in
  // the first font.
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
  // Good in both refusals, so the cause lies in the other font.
  const PsfFont cyrillic = ParsePsf(Psf1Font(1, 16, nullptr));
  // Fourteen rows, where a glyph of the screen needs sixteen.
  EXPECT_THROW(BuildScreenFont(ParsePsf(Psf1Font(0, 14, &table)), cyrillic), std::runtime_error);
  table[0x13] = std::u32string(1, U'x');  // no glyph shows "‼" any more
  try {
    BuildScreenFont(ParsePsf(Psf1Font(0, 16, &table)), cyrillic);
    FAIL() << "a font without a character was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("U+203C"), std::string::npos) << e.what();
  }
}

// Folders of fonts made in a temporary directory, to look fonts up in.
class FontFolders : public InTempDir {
 protected:
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // Put returns.
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // One zero byte is no font, but FindFontFile goes by name and does not look inside.
  static void Put(const std::string& path) { Put(path, {0}); }
};

TEST_F(FontFolders, AFontIsTakenFromTheFirstFolderThatHoldsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // made before the lookup
    std::string found;               // the path found, empty for none
  };
  // The order of folders comes before the choice of name: a .psfu.gz file in a beats a .psf.gz
  // file in b. Within one folder .psf.gz wins.
  const std::vector<Case> kCases = {
      {"only in a later folder",
       {"b/default8x16.psf.gz", "c/default8x16.psf.gz"},
       "b/default8x16.psf.gz"},
      {"in the first and a later one",
       {"a/default8x16.psf.gz", "c/default8x16.psf.gz"},
       "a/default8x16.psf.gz"},
      {"kbd's name in an earlier folder",
       {"a/default8x16.psfu.gz", "b/default8x16.psf.gz"},
       "a/default8x16.psfu.gz"},
      {"both names in one folder",
       {"b/default8x16.psfu.gz", "b/default8x16.psf.gz"},
       "b/default8x16.psf.gz"},
      {"a folder of the font's name is no font",
       {"a/default8x16.psf.gz/x", "c/default8x16.psf.gz"},
       "c/default8x16.psf.gz"},
      {"another font only", {"a/cp866-8x16.psf.gz"}, ""},
      {"nowhere", {}, ""},
  };
  for (const Case& c : kCases) {
    // The cases share the folder names, so a file left by one would be found by the next.
    std::filesystem::remove_all("a");
    std::filesystem::remove_all("b");
    std::filesystem::remove_all("c");
    // For a path such as a/default8x16.psf.gz/x, Put makes a directory with the font's name, which
    // the lookup has to pass over.
    for (const std::string& file : c.files) Put(file);
    EXPECT_EQ(FindFontFile({"a", "b", "c"}, kCodePage437FontFile), c.found) << c.name;
  }
}

TEST_F(FontFolders, FontsAreReadFromWhereverEachIsFound) {
  const auto table = Cp437Table();
  // Plain PSF files, which the reader takes as it takes gzip ones.
  Put(std::string("second/") + kCodePage437FontFile, Psf1Font(0, 16, &table));
  Put(std::string("third/") + kCyrillicFontFile, Psf1Font(1, 16, nullptr));
  // An empty folder ahead of the others must not stop the search. The two fonts lie in different
  // folders, so each has to be looked up on its own.
  std::filesystem::create_directory("first");
  const ScreenFont font = LoadScreenFont({"first", "second", "third"});
  EXPECT_EQ(font.glyphs, FixtureScreenFont().glyphs);
}

TEST_F(FontFolders, AMissingFontNamesItsFileEveryFolderLookedInAndThePackage) {
  // With this font in place, the error has to be about the Cyrillic one.
  Put(std::string("here/") + kCodePage437FontFile, Psf1Font(0, 16, nullptr));
  try {
    LoadScreenFont({"here", "/nonexistent-font-folder"});
    FAIL() << "a font was read from nowhere";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    // The folders must appear in the order searched, joined by a comma and a space.
    for (const std::string& part :
         {std::string(kCyrillicFontFile), std::string("here, /nonexistent-font-folder"),
          std::string("console-data"), std::string("--fonts")}) {
      EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
  }
}

TEST_F(FontFolders, ABrokenFontNamesItsPathAndStopsTheLookup) {
  // Three bytes that ParsePsf refuses. The good fonts in the second folder must not hide the
  // broken file, or the user would get another font than the one put first.
  Put(std::string("first/") + kCodePage437FontFile, {1, 2, 3});
  const auto table = Cp437Table();
  Put(std::string("second/") + kCodePage437FontFile, Psf1Font(0, 16, &table));
  Put(std::string("second/") + kCyrillicFontFile, Psf1Font(1, 16, nullptr));
  try {
    LoadScreenFont({"first", "second"});
    FAIL() << "a broken font was passed over";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("first/") + kCodePage437FontFile),
              std::string::npos)
        << e.what();
  }
}

// The fonts of the console-data package, which the install script brings.
TEST(ScreenFont, ReadsTheConsoleDataFonts) {
  const std::string cp437Path = FindFontFile(ConsoleFontDirectories(), kCodePage437FontFile);
  const std::string cp866Path = FindFontFile(ConsoleFontDirectories(), kCyrillicFontFile);
  // Skipped rather than failed, as the fonts belong to the system and not to the tests.
  if (cp437Path.empty() || cp866Path.empty()) GTEST_SKIP() << "console-data is not installed";
  const ScreenFont font = LoadScreenFont(ConsoleFontDirectories());
  const PsfFont cp437 = ParsePsf(ReadGzipFile(cp437Path));
  const PsfFont cp866 = ParsePsf(ReadGzipFile(cp866Path));
  for (int y = 0; y < kGlyphHeight; ++y) {
    EXPECT_EQ(font.glyphs['A'][static_cast<size_t>(y)], *cp437.Row('A', y));
    // The full block has every dot set, so its rows are known without reading the font.
    EXPECT_EQ(font.glyphs[0xDB][static_cast<size_t>(y)], 0xFF) << "full block, row " << y;
    EXPECT_EQ(font.glyphs[0x84][static_cast<size_t>(y)], *cp866.Row(0x84, y)) << "Д, row " << y;
  }
  // The Cyrillic letter must not be a copy of the Latin D, nor 0x13 a blank.
  EXPECT_NE(font.glyphs[0x84], font.glyphs['D']);
  EXPECT_NE(font.glyphs[0x13], font.glyphs[' ']);
}

}  // namespace
}  // namespace temiros
