#include "platform/window/vga_raster.h"

namespace temiros {
namespace {

// The adapter's line-graphics rule: for 0xC0..0xDF the ninth column repeats the eighth, so
// lines and blocks join from cell to cell; for every other character it is paper.
constexpr uint8_t kLineGraphicsFirst = 0xC0;
constexpr uint8_t kLineGraphicsLast = 0xDF;
constexpr uint8_t kBlinkBit = 0x80;

}  // namespace

void RasterizeCell(const ScreenFont& font, const TextLook& look, int column, int row, Cell cell,
                   TextFrame& frame, int firstLine, int lastLine) {
  const int foreground = cell.attr & 0x0F;
  int background = cell.attr >> 4;
  bool inkShown = true;
  if (look.blinking) {
    background &= 0x07;
    if ((cell.attr & kBlinkBit) != 0 && !look.blinkShown) inkShown = false;
  }
  const Rgb ink = kVgaPalette[static_cast<size_t>(foreground)];
  const Rgb paper = kVgaPalette[static_cast<size_t>(background)];
  const bool cursorHere = look.cursor.visible && look.cursorShown && look.cursor.column == column &&
                          look.cursor.row == row;
  const bool lineGraphics = cell.ch >= kLineGraphicsFirst && cell.ch <= kLineGraphicsLast;
  const Glyph& glyph = font.glyphs[cell.ch];

  Rgb* out = frame.pixels.data() +
             (static_cast<size_t>(row) * kCellHeight + firstLine) * kFrameWidth +
             static_cast<size_t>(column) * kCellWidth;
  for (int y = firstLine; y <= lastLine; ++y, out += kFrameWidth) {
    uint8_t bits = inkShown ? glyph[static_cast<size_t>(y)] : 0;
    // The cursor sets every dot of its scan lines, as the adapter does before the ninth column.
    if (cursorHere && y >= kCursorFirstLine && y <= kCursorLastLine) bits = 0xFF;
    for (int x = 0; x < kGlyphWidth; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? ink : paper;
    out[kGlyphWidth] = lineGraphics && (bits & 0x01) != 0 ? ink : paper;
  }
}

void RasterizeScreen(const ScreenFont& font, const TextLook& look, const ScreenCells& cells,
                     TextFrame& frame) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      RasterizeCell(font, look, column, row,
                    cells[static_cast<size_t>(row) * kScreenColumns + column], frame);
    }
  }
}

}  // namespace temiros
