// The VGA text screen: 80 x 25 cells of 9 x 16 pixels drawn from the cells, the font and the
// phases of blink and cursor, as the adapter drew them in its 80 x 25 colour text mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/window/screen_font.h"

namespace temiros {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kFrameWidth = kScreenColumns * kCellWidth;  // 720
inline constexpr int kFrameHeight = kScreenRows * kCellHeight;   // 400

// Colours as 0xRRGGBB.
using Rgb = uint32_t;

// The sixteen colours of the standard VGA palette, in the text screen's colour numbers.
inline constexpr std::array<Rgb, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The underline cursor: the scan lines the BIOS gives it in the 16-line text mode.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

struct TextFrame {
  std::vector<Rgb> pixels = std::vector<Rgb>(size_t{kFrameWidth} * kFrameHeight);
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * kFrameWidth + x]; }
};

// What decides the look beyond the cells.
struct TextLook {
  bool blinking = true;     // attribute bit 7 blinks the character; off, it brightens the paper
  bool blinkShown = true;   // the blink phase: blinking characters are visible
  CursorPlace cursor;       // the cursor's cell, when the program shows it
  bool cursorShown = true;  // the cursor's own blink phase
};

// Draws one cell at its place in the frame, or only its scan lines from firstLine to lastLine.
void RasterizeCell(const ScreenFont& font, const TextLook& look, int column, int row, Cell cell,
                   TextFrame& frame, int firstLine = 0, int lastLine = kCellHeight - 1);

// Draws every cell.
void RasterizeScreen(const ScreenFont& font, const TextLook& look, const ScreenCells& cells,
                     TextFrame& frame);

}  // namespace temiros
