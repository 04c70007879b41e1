// The VGA text screen as the page's canvas takes it: 720 x 400 pixels of RGBA bytes, drawn by the
// window's rasteriser cell by cell, only where a cell's look changed since the last frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/window/screen_font.h"
#include "platform/window/vga_raster.h"

namespace temiros {

struct CanvasRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const CanvasRect&) const = default;
};

inline constexpr int kCanvasBytesPerPixel = 4;

class CanvasFrame {
 public:
  // Draws the cells whose look differs from the last frame (every cell at the first frame or
  // after Invalidate) and returns the rectangle of pixels that changed, empty when none did.
  CanvasRect Paint(const ScreenFont& font, const ScreenCells& cells, const TextLook& look);
  // The canvas lost its pixels: the next Paint draws every cell.
  void Invalidate() { whole_ = true; }

  // Row by row from the top left, four bytes a pixel: red, green, blue, alpha (opaque).
  const uint8_t* Rgba() const { return rgba_.data(); }
  // The frame shows the cursor, or a blinking character: the phases of either change its look.
  bool ShowsCursor() const { return showsCursor_; }
  bool ShowsBlinking() const { return showsBlinking_; }

 private:
  // How a cell was drawn: its cell, and what of blink and cursor its pixels show.
  struct DrawnCell {
    Cell cell;
    uint8_t blinkLook = 0;
    bool cursor = false;
    bool operator==(const DrawnCell&) const = default;
  };

  void CopyCell(int column, int row);

  TextFrame frame_;
  std::vector<uint8_t> rgba_ =
      std::vector<uint8_t>(size_t{kFrameWidth} * kFrameHeight * kCanvasBytesPerPixel);
  std::array<DrawnCell, kScreenColumns * kScreenRows> drawn_{};
  bool whole_ = true;
  bool showsCursor_ = false;
  bool showsBlinking_ = false;
};

}  // namespace temiros
