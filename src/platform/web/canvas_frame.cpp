/*
 * Keeps an RGBA image of the text screen current by redrawing only cells whose look changed. Paint
 * compares each cell with its remembered look, rasterises a changed one into the frame, copies its
 * pixels to the RGBA bytes and widens the rectangle it returns.
 */
#include "platform/web/canvas_frame.h"

#include <algorithm>

namespace temiros {
namespace {

constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kOpaque = 0xFF;

enum BlinkLook : uint8_t { kNoBlinkBit, kBlinkShown, kBlinkHidden, kBrightPaper };

}  // namespace

void CanvasFrame::CopyCell(int column, int row) {
  for (int y = row * kCellHeight; y < (row + 1) * kCellHeight; ++y) {
    for (int x = column * kCellWidth; x < (column + 1) * kCellWidth; ++x) {
      const Rgb rgb = frame_.At(x, y);
      uint8_t* out = rgba_.data() + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
      out[0] = static_cast<uint8_t>(rgb >> 16);
      out[1] = static_cast<uint8_t>(rgb >> 8);
      out[2] = static_cast<uint8_t>(rgb);
      out[3] = kOpaque;
    }
  }
}

CanvasRect CanvasFrame::Paint(const ScreenFont& font, const ScreenCells& cells,
                              const TextLook& look) {
  int firstColumn = kScreenColumns;
  int lastColumn = -1;
  int firstRow = kScreenRows;
  int lastRow = -1;
  bool blinkingCells = false;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const size_t at = static_cast<size_t>(row) * kScreenColumns + column;
      DrawnCell drawn{cells[at], kNoBlinkBit, false};
      if ((drawn.cell.attr & kBlinkBit) != 0) {
        // With blinking off the phase plays no part, so a phase change redraws nothing.
        drawn.blinkLook = !look.blinking    ? kBrightPaper
                          : look.blinkShown ? kBlinkShown
                                            : kBlinkHidden;
        blinkingCells = blinkingCells || look.blinking;
      }
      drawn.cursor = look.cursor.visible && look.cursorShown && look.cursor.column == column &&
                     look.cursor.row == row;
      // The remembered looks start as defaults that a real cell could equal, so the first frame
      // must ignore them.
      if (!whole_ && drawn == drawn_[at]) continue;
      drawn_[at] = drawn;
      RasterizeCell(font, look, column, row, drawn.cell, frame_);
      CopyCell(column, row);
      firstColumn = std::min(firstColumn, column);
      lastColumn = std::max(lastColumn, column);
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
    }
  }
  whole_ = false;
  // Records visibility, not the current phase: a cursor in its dark phase still needs a wake-up to
  // reappear.
  showsCursor_ = look.cursor.visible;
  showsBlinking_ = blinkingCells;
  if (lastColumn < 0) return {};
  // One rectangle encloses all changes, unchanged cells between them included: with 9 x 16 cells,
  // changes at column 2, row 1 and column 5, row 3 give x 18, y 16, 36 x 48 pixels.
  return {firstColumn * kCellWidth, firstRow * kCellHeight,
          (lastColumn - firstColumn + 1) * kCellWidth, (lastRow - firstRow + 1) * kCellHeight};
}

}  // namespace temiros
