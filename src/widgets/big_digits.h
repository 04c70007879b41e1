// Big digits, eight cells wide and seven high, drawn into a panel from a built-in font.
//
// The drawing state (g.panel) gives the characters and colours: inkChar for a filled half-cell,
// paperChar for an empty one and for the cleared area, digitTextLetter and digitBackLetter for
// the colours.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "game.h"
#include "platform/glyphs.h"

namespace temiros {

// Code page 437 shade characters used by the panels.

// A font code stands for two screen cells: 0 paper paper, 1 ink paper, 2 ink ink, 3 paper ink.
using DigitGlyph = std::array<std::array<uint8_t, 4>, 7>;  // seven rows, top to bottom

// clang-format off
inline constexpr std::array<DigitGlyph, 10> digitFont = {{
    {{{0, 2, 2, 0}, {2, 0, 0, 2}, {2, 0, 0, 2}, {2, 0, 0, 2}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}}},  // 0
    {{{0, 0, 2, 0}, {0, 2, 0, 2}, {2, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 2}}},  // 1
    {{{3, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 2, 2, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 2, 2}}},  // 2
    {{{3, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {2, 2, 2, 0}}},  // 3
    {{{2, 0, 0, 2}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 2}}},  // 4
    {{{0, 2, 2, 1}, {2, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {2, 2, 2, 0}}},  // 5
    {{{0, 2, 2, 1}, {2, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 2, 0}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}}},  // 6
    {{{2, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 2, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}}},  // 7
    {{{0, 2, 2, 0}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}}},  // 8
    {{{0, 2, 2, 0}, {2, 0, 0, 2}, {2, 0, 0, 2}, {0, 2, 2, 0}, {0, 0, 0, 2}, {0, 0, 0, 2}, {3, 2, 2, 0}}},  // 9
}};
// clang-format on

// Number formats of DrawBigNumber: "%d", "%02d", "%03d", "%04d".
inline constexpr int kFormatPlain = 1;
inline constexpr int kFormatTwoDigits = 2;
inline constexpr int kFormatThreeDigits = 3;
inline constexpr int kFormatFourDigits = 4;

// The four looks a number flashes through as it comes up: light shade, then full blocks, each
// first in light grey and then in white.
struct DigitInk {
  uint8_t ink;
  char text;
};
inline constexpr std::array<DigitInk, 4> kFlashInks = {
    {{kLightShade, 'w'}, {kLightShade, 'W'}, {kFullBlock, 'w'}, {kFullBlock, 'W'}}};

// A number to draw with DrawBigNumber.
struct BigNumber {
  WindowId panel;
  int value;
  int format;
  int pause;
};

// Sets each look of kFlashInks in turn as the ink and its colour, and draws the numbers in it.
void FlashBigNumbers(Game& g, std::initializer_list<BigNumber> numbers);

// Fills the area of n digits (10n + 2 columns by 9 rows, corners left out) with paperChar.
void ClearDigitArea(Game& g, WindowId panel, int n, int pause);
// Draws one digit at position p (left column 10p + 3, rows 2..8). A digit without a glyph
// writes "ERR" where it would start and returns without the pause.
void DrawBigDigit(Game& g, WindowId panel, int digit, int position, int pause);
// Formats value by format (1..4) and draws its characters from position 0 on.
void DrawBigNumber(Game& g, WindowId panel, int value, int format, int pause);

}  // namespace temiros
