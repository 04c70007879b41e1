/*
 * Checks how a screen of character cells becomes RGBA canvas bytes, and which rectangle a repaint
 * reports. The first test compares each pixel with the rasteriser's own frame; the later ones
 * paint a frame, change cells or look, or invalidate it, then paint that frame again. A frame
 * remembers its last paint, so the result of Paint depends on the calls before it.
 */
#include "platform/web/canvas_frame.h"

#include <gtest/gtest.h>

#include <array>

#include "window/font_fixture.h"

namespace temiros {
namespace {

// The RGBA bytes of a canvas pixel.
std::array<uint8_t, 4> PixelAt(const CanvasFrame& frame, int x, int y) {
  // Pixels lie row by row, four bytes each: pixel (3, 8) starts at byte (8 * kFrameWidth + 3) * 4.
  const uint8_t* p = frame.Rgba() + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Red sits in bits 16 to 23 of the Rgb value, so 0xAA0000 gives AA 00 00 FF. The narrowing casts
// drop the higher bits.
std::array<uint8_t, 4> Opaque(Rgb rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
          static_cast<uint8_t>(rgb), 0xFF};
}

ScreenCells Blank() {
  ScreenCells cells;
  // Bit 7 of 0x07 is clear, so a blank screen has no blinking cell until a test sets one.
  cells.fill(Cell{' ', 0x07});
  return cells;
}

// Returns a reference, so tests change a cell in place. Cells are stored row by row.
Cell& At(ScreenCells& cells, int column, int row) {
  return cells[static_cast<size_t>(row) * kScreenColumns + column];
}

// Takes cells but gives pixels, as left, top, width and height.
CanvasRect CellRect(int column, int row, int columns = 1, int rows = 1) {
  return {column * kCellWidth, row * kCellHeight, columns * kCellWidth, rows * kCellHeight};
}

TEST(CanvasFrame, PixelsAreTheRasterisersInRgbaBytes) {
  const ScreenFont font = FixtureScreenFont();
  ScreenCells cells = Blank();
  At(cells, 0, 0) = {0xDB, 0x1E};   // a full block: yellow ink on blue
  At(cells, 79, 24) = {' ', 0x4F};  // a blank: red paper
  At(cells, 40, 12) = {'A', 0x2A};
  CanvasFrame frame;
  // A new frame has no earlier paint to compare with, so the first paint reports the whole screen.
  EXPECT_EQ(frame.Paint(font, cells, TextLook{}), CellRect(0, 0, kScreenColumns, kScreenRows));

  TextFrame reference;
  RasterizeScreen(font, TextLook{}, cells, reference);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      // ASSERT stops at the first wrong pixel; EXPECT could report a failure for every pixel of
      // the frame.
      ASSERT_EQ(PixelAt(frame, x, y), Opaque(reference.At(x, y))) << x << ", " << y;
    }
  }
  // The palette's colours in the canvas's byte order: red, green, blue, alpha.
  using Bytes = std::array<uint8_t, 4>;
  // Tests the bit of column 3 in glyph row 8, mask 0x10. The wanted colour follows the font's own
  // bit, so the check does not depend on the glyph being solid.
  const bool inked = (font.glyphs[0xDB][8] & (0x80 >> 3)) != 0;
  const Bytes yellow{0xFF, 0xFF, 0x55, 0xFF};
  const Bytes blue{0x00, 0x00, 0xAA, 0xFF};
  EXPECT_EQ(PixelAt(frame, 3, 8), inked ? yellow : blue);
  // The last pixel lies in cell (79, 24), a blank with attribute 0x4F, so it shows paper colour 4,
  // red.
  EXPECT_EQ(PixelAt(frame, kFrameWidth - 1, kFrameHeight - 1),
            (std::array<uint8_t, 4>{0xAA, 0x00, 0x00, 0xFF}));
}

struct ChangeCase {
  const char* what;
  // Gets both cells and look, so that one table covers either kind of change. The lambdas capture
  // nothing, which lets them convert to this plain pointer.
  void (*change)(ScreenCells& cells, TextLook& look);
  CanvasRect want;
};

TEST(CanvasFrame, OnlyCellsWhoseLookChangedAreDrawnAgain) {
  const ChangeCase kCases[] = {
      {"nothing changed", [](ScreenCells&, TextLook&) {}, {}},
      {"one character", [](ScreenCells& c, TextLook&) { At(c, 10, 5).ch = 'x'; }, CellRect(10, 5)},
      {"one colour", [](ScreenCells& c, TextLook&) { At(c, 79, 0).attr = 0x70; }, CellRect(79, 0)},
      {"two cells apart: the rectangle holding both",
       [](ScreenCells& c, TextLook&) {
         // Columns 3 to 7 and rows 2 to 9, both ends included, make the 5 by 8 cells wanted.
         At(c, 3, 2).ch = 'a';
         At(c, 7, 9).ch = 'b';
       },
       CellRect(3, 2, 5, 8)},
      {"the cursor shown",
       [](ScreenCells&, TextLook& l) {
         l.cursor = {true, 20, 4};
       },
       CellRect(20, 4)},
      {"the blink phase, over the one blinking cell",
       [](ScreenCells&, TextLook& l) { l.blinkShown = false; }, CellRect(30, 6)},
      {"bright paper instead of blinking", [](ScreenCells&, TextLook& l) { l.blinking = false; },
       CellRect(30, 6)},
  };
  const ScreenFont font = FixtureScreenFont();
  for (const ChangeCase& c : kCases) {
    ScreenCells cells = Blank();
    // Bit 7 is set in this cell alone, so the two blink cases must report just this cell.
    At(cells, 30, 6) = {'W', 0x9C};  // blinking
    TextLook look;
    CanvasFrame frame;
    // Sets the state that the next paint is compared with; its own full-screen result does not
    // matter here.
    frame.Paint(font, cells, look);
    c.change(cells, look);
    EXPECT_EQ(frame.Paint(font, cells, look), c.want) << c.what;
    // An empty result shows that the paint before it stored the new cells and look.
    EXPECT_TRUE(frame.Paint(font, cells, look).Empty()) << c.what << ", painted twice";
  }
}

TEST(CanvasFrame, AfterInvalidateEveryCellIsDrawnAgain) {
  const ScreenFont font = FixtureScreenFont();
  const ScreenCells cells = Blank();
  CanvasFrame frame;
  frame.Paint(font, cells, TextLook{});
  // Cells and look stay the same, so without this call the second paint would report nothing.
  frame.Invalidate();
  EXPECT_EQ(frame.Paint(font, cells, TextLook{}), CellRect(0, 0, kScreenColumns, kScreenRows));
}

TEST(CanvasFrame, SaysWhetherBlinkOrCursorPhasesMatter) {
  const ScreenFont font = FixtureScreenFont();
  ScreenCells cells = Blank();
  CanvasFrame frame;
  frame.Paint(font, cells, TextLook{});
  EXPECT_FALSE(frame.ShowsBlinking());
  EXPECT_FALSE(frame.ShowsCursor());
  // 0x8F has bit 7 set, which blinks while look.blinking holds its default.
  At(cells, 1, 1).attr = 0x8F;
  TextLook look;
  look.cursor = {true, 2, 2};
  frame.Paint(font, cells, look);
  EXPECT_TRUE(frame.ShowsBlinking());
  EXPECT_TRUE(frame.ShowsCursor());
  // With bit 7 as bright paper nothing blinks.
  look.blinking = false;
  frame.Paint(font, cells, look);
  EXPECT_FALSE(frame.ShowsBlinking());
}

}  // namespace
}  // namespace temiros
