/*
 * Checks the reading of PSF console fonts of both versions, with and without a table of
 * characters, and the refusal of data that is no font. The fonts are built in memory and handed to
 * ParsePsf, and each row's value depends on font, glyph and row, so a wrong offset shows as a
 * wrong byte. ReadGzipFile is tested apart, on files written for the purpose.
 */
#include "platform/window/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "font_fixture.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

std::vector<uint8_t> Psf2Font(uint32_t width, uint32_t height, uint32_t count, bool table) {
  // Rows are padded to whole bytes: a width of 12 takes 2.
  const uint32_t rowBytes = (width + 7) / 8;
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  // Version, header size, flags, glyph count, bytes per glyph, height and width: seven fields of
  // four bytes that make up 32 with the four before them.
  for (uint32_t v : {0u, 32u, table ? 1u : 0u, count, rowBytes * height, height, width}) {
    AppendLe32(out, v);
  }
  for (uint32_t g = 0; g < count; ++g) {
    for (uint32_t i = 0; i < rowBytes * height; ++i) {
      out.push_back(FixtureRow(2, static_cast<int>(g), static_cast<int>(i)));
    }
  }
  // The entries are written for three glyphs, so a font with a table needs a count of at least 3.
  // Every further glyph still needs its closing 0xFF, or the table would end early.
  if (table) {
    // Glyph 0: "A" and "Д"; glyph 1: a sequence only; glyph 2: "‼".
    for (uint8_t b :
         {0x41, 0xD0, 0x94, 0xFF, 0xFE, 0x65, 0xCC, 0x81, 0xFF, 0xE2, 0x80, 0xBC, 0xFF}) {
      out.push_back(b);
    }
    for (uint32_t g = 3; g < count; ++g) out.push_back(0xFF);
  }
  return out;
}

TEST(PsfFont, ReadsVersion1WithItsTablePassingOverSequences) {
  std::vector<std::u32string> table(256);
  table[0] = U"☺";
  table[1] = U"AΑ";  // the Latin and the Greek capital alpha share a glyph
  const PsfFont font = ParsePsf(Psf1Font(0, 16, &table));
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, 16);
  EXPECT_EQ(font.glyphCount, 256);
  ASSERT_TRUE(font.hasUnicodeTable);
  EXPECT_EQ(font.characters[0], (std::vector<char32_t>{U'☺'}));
  // Psf1Font adds a sequence to glyph 1, so finding just these two proves that it was skipped.
  EXPECT_EQ(font.characters[1], (std::vector<char32_t>{U'A', U'Α'}));
  EXPECT_TRUE(font.characters[2].empty());
  EXPECT_EQ(*font.Row(200, 15), FixtureRow(0, 200, 15));
}

TEST(PsfFont, ReadsVersion1WithoutATable) {
  const PsfFont font = ParsePsf(Psf1Font(1, 14, nullptr));
  EXPECT_EQ(font.height, 14);
  EXPECT_FALSE(font.hasUnicodeTable);
  EXPECT_EQ(*font.Row(0x84, 3), FixtureRow(1, 0x84, 3));
}

TEST(PsfFont, ReadsVersion2WithItsUtf8Table) {
  const PsfFont font = ParsePsf(Psf2Font(8, 16, 4, true));
  EXPECT_EQ(font.glyphCount, 4);
  EXPECT_EQ(font.bytesPerRow, 1);
  EXPECT_EQ(font.characters[0], (std::vector<char32_t>{U'A', U'Д'}));
  EXPECT_TRUE(font.characters[1].empty());
  EXPECT_EQ(font.characters[2], (std::vector<char32_t>{U'‼'}));
  EXPECT_EQ(*font.Row(3, 7), FixtureRow(2, 3, 7));

  const PsfFont wide = ParsePsf(Psf2Font(12, 24, 2, false));
  EXPECT_EQ(wide.width, 12);
  EXPECT_EQ(wide.bytesPerRow, 2);
  EXPECT_FALSE(wide.hasUnicodeTable);
}

TEST(PsfFont, RefusesWhatIsNoFont) {
  std::vector<uint8_t> cut = Psf1Font(0, 16, nullptr);
  // One byte short, so the last row of the last glyph is missing.
  cut.resize(cut.size() - 1);
  std::vector<uint8_t> badSize = Psf2Font(8, 16, 4, false);
  // Offset 20 is the low byte of the bytes per glyph, after the four leading bytes and four fields
  // of four.
  badSize[20] = 15;  // bytes per glyph that do not match 8 x 16
  const std::vector<std::vector<uint8_t>> kBad = {
      {}, {0x36, 0x05, 0, 16}, {'P', 'K', 3, 4}, cut, badSize,
  };
  for (const auto& bytes : kBad) {
    EXPECT_THROW(ParsePsf(bytes), std::runtime_error) << bytes.size() << " bytes";
  }
}

using PsfFile = InTempDir;

TEST_F(PsfFile, ReadsGzippedAndPlainFilesAndNamesAMissingOne) {
  const std::vector<uint8_t> font = Psf1Font(0, 16, nullptr);
  gzFile out = gzopen("font.psf.gz", "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, font.data(), static_cast<unsigned>(font.size()));
  gzclose(out);
  EXPECT_EQ(ReadGzipFile("font.psf.gz"), font);
  std::FILE* plain = std::fopen("font.psf", "wb");
  std::fwrite(font.data(), 1, font.size(), plain);
  // Closing writes out what is still buffered; the file must be complete before it is read back.
  std::fclose(plain);
  EXPECT_EQ(ReadGzipFile("font.psf"), font);

  try {
    ReadGzipFile("missing.psf.gz");
    FAIL() << "a missing file was read";
  } catch (const std::runtime_error& e) {
    // The message must name the file, so that a user can tell which one is missing.
    EXPECT_NE(std::string(e.what()).find("missing.psf.gz"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace temiros
