/*
 * Checks the drawing of text cells into the pixel frame by the rules of a VGA text screen.
 * Expected works out each dot of a cell on its own from the glyph, and the tests compare it with
 * what RasterizeCell drew. The look passed along carries the state that is not in the cell: the
 * blink mode and phase, and the cursor. The last test draws whole screens with and without a
 * cursor and compares them dot by dot.
 */
#include "platform/window/vga_raster.h"

#include <gtest/gtest.h>

#include "font_fixture.h"

namespace temiros {
namespace {

// Away from the screen's edges, so that there is a neighbour to the left that must stay untouched.
constexpr int kColumn = 5;
constexpr int kRow = 3;

// The pixel that glyph row y, dot x of a cell should show, by the VGA's rules.
Rgb Expected(const ScreenFont& font, Cell cell, int x, int y, Rgb ink, Rgb paper, bool inkShown) {
  // A cell hidden by blinking is drawn as if its glyph were empty: all paper.
  const uint8_t bits = inkShown ? font.glyphs[cell.ch][static_cast<size_t>(y)] : 0;
  // The highest bit is the leftmost dot: x = 0 tests 0x80 and x = 7 tests 0x01.
  if (x < kGlyphWidth) return (bits & (0x80 >> x)) != 0 ? ink : paper;
  // Glyphs are 8 dots wide and cells 9. These characters repeat the eighth dot in the ninth, so
  // that horizontal lines join up from cell to cell; others get paper there.
  const bool lineGraphics = cell.ch >= 0xC0 && cell.ch <= 0xDF;
  return lineGraphics && (bits & 0x01) != 0 ? ink : paper;
}

struct RasterCase {
  const char* what;
  Cell cell;
  // Decides what bit 7 of the attribute means. For 0x9C the ink is 12 either way; with blinking on
  // the paper is 9 & 7 = 1, and with it off the paper is 9.
  bool blinking;
  // The phase, which matters when blinking is set and the cell has bit 7.
  bool blinkShown;
  int ink;
  int paper;
  bool inkShown;
};

TEST(VgaRaster, CellsShowTheirGlyphInThePaletteWithTheNinthColumnAndBlinkRules) {
  const ScreenFont font = FixtureScreenFont();
  // 0xDF and 0xE0 stand on the two sides of the line range's end, in the same colours, so they
  // differ in the ninth column's rule.
  const RasterCase kCases[] = {
      {"a letter, ninth column paper", {'A', 0x1E}, true, true, 14, 1, true},
      {"a line character, ninth column repeats the eighth", {0xC4, 0x07}, true, true, 7, 0, true},
      {"the last line character", {0xDF, 0x4F}, true, true, 15, 4, true},
      {"just past the line range", {0xE0, 0x4F}, true, true, 15, 4, true},
      {"a Cyrillic letter", {0x84, 0x2A}, true, true, 10, 2, true},
      {"a blinking cell, shown", {'W', 0x9C}, true, true, 12, 1, true},
      {"a blinking cell, hidden", {'W', 0x9C}, true, false, 12, 1, false},
      {"a blinking line character, hidden", {0xDB, 0xF6}, true, false, 6, 7, false},
      {"bit 7 as bright paper", {'W', 0x9C}, false, false, 12, 9, true},
      {"bright white paper", {0xC4, 0xF0}, false, true, 0, 15, true},
  };
  for (const RasterCase& c : kCases) {
    TextFrame frame;
    TextLook look;
    look.blinking = c.blinking;
    look.blinkShown = c.blinkShown;
    RasterizeCell(font, look, kColumn, kRow, c.cell, frame);
    const Rgb ink = kVgaPalette[static_cast<size_t>(c.ink)];
    const Rgb paper = kVgaPalette[static_cast<size_t>(c.paper)];
    int inkDots = 0;
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const Rgb got = frame.At(kColumn * kCellWidth + x, kRow * kCellHeight + y);
        ASSERT_EQ(got, Expected(font, c.cell, x, y, ink, paper, c.inkShown))
            << c.what << ", dot " << x << ", line " << y;
        // Counts ink dots, leaving out the case of equal colours, where ink could not be told from
        // paper.
        inkDots += got == ink && ink != paper;
      }
    }
    // The fixture glyphs have dots in every column, the ninth included for the line range.
    EXPECT_EQ(inkDots > 0, c.inkShown) << c.what;
    // The cells around it are untouched.
    EXPECT_EQ(frame.At(kColumn * kCellWidth - 1, kRow * kCellHeight), 0u) << c.what;
  }
  // The fixture really sets the eighth dot on some line of these glyphs.
  EXPECT_NE(Expected(font, {0xC4, 0x07}, 8, 0, 1, 0, true) |
                Expected(font, {0xC4, 0x07}, 8, 1, 1, 0, true),
            0u);
}

TEST(VgaRaster, TheCursorIsAnUnderlineInTheInkThatBlinksOnItsOwn) {
  const ScreenFont font = FixtureScreenFont();
  const Cell cell{'A', 0x1E};
  for (bool cursorShown : {true, false}) {
    // A letter and a line character, since the ninth column's rule holds for the cursor's line
    // too.
    for (uint8_t ch : {uint8_t{'A'}, uint8_t{0xC4}}) {
      TextFrame frame;
      TextLook look;
      look.cursor = {true, kColumn, kRow};
      look.cursorShown = cursorShown;
      RasterizeCell(font, look, kColumn, kRow, {ch, cell.attr}, frame);
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const bool underline = cursorShown && y >= kCursorFirstLine && y <= kCursorLastLine &&
                                 (x < kGlyphWidth || ch == 0xC4);
          // Attribute 0x1E is ink 14 on paper 1; the underline takes the ink and covers the
          // glyph's own dots.
          const Rgb want = underline ? kVgaPalette[14]
                                     : Expected(font, {ch, cell.attr}, x, y, kVgaPalette[14],
                                                kVgaPalette[1], true);
          // On the cursor's lines just the underlined dots are compared here; elsewhere the glyph
          // must show unchanged.
          if (underline || y < kCursorFirstLine || y > kCursorLastLine) {
            ASSERT_EQ(frame.At(kColumn * kCellWidth + x, kRow * kCellHeight + y), want)
                << "cursor " << (cursorShown ? "shown" : "hidden") << ", dot " << x << ", line "
                << y;
          }
        }
      }
      // The ninth dot of a letter's cursor line stays paper.
      if (cursorShown && ch == 'A') {
        EXPECT_EQ(frame.At(kColumn * kCellWidth + 8, kRow * kCellHeight + kCursorFirstLine),
                  kVgaPalette[1]);
      }
    }
  }
}

TEST(VgaRaster, TheCursorShowsOnlyInItsCell) {
  const ScreenFont font = FixtureScreenFont();
  ScreenCells cells{};
  cells.fill({' ', 0x07});
  TextLook look;
  // The last cell of the screen, where an offset too large by one would run past the frame.
  look.cursor = {true, 79, 24};
  TextFrame withCursor;
  RasterizeScreen(font, look, cells, withCursor);
  // Nothing else in the look changes, so a difference between the two frames comes from the
  // cursor.
  look.cursor.visible = false;
  TextFrame without;
  RasterizeScreen(font, look, cells, without);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      // Eight dots wide and not nine, because a blank is no line character.
      const bool inUnderline = x >= 79 * kCellWidth && x < 79 * kCellWidth + kGlyphWidth &&
                               y >= 24 * kCellHeight + kCursorFirstLine &&
                               y <= 24 * kCellHeight + kCursorLastLine;
      ASSERT_EQ(withCursor.At(x, y), inUnderline ? kVgaPalette[7] : without.At(x, y))
          << "dot " << x << ", line " << y;
    }
  }
}

}  // namespace
}  // namespace temiros
