#include "widgets/big_digits.h"

#include <array>
#include <cstdio>

#include "services/pacing.h"
#include "widgets/panel_ops.h"

namespace temiros {

namespace {

// Stands for a cell of a digit that has no glyph in the font.
constexpr uint8_t kNoGlyphCode = 0xFF;

// The two screen cells of each font code, left then right: true where the ink goes.
constexpr std::array<std::array<bool, 2>, 4> kInkHalves = {
    {{false, false}, {true, false}, {true, true}, {false, true}}};

void PutRun(Game& g, uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) g.screen.PutChar(ch);
}

}  // namespace

void ClearDigitArea(Game& g, WindowId panel, int n, int pause) {
  SetPanelColours(g, panel, 0, 0);
  const uint8_t paper = g.panel.paperChar;
  // The top and bottom rows leave out two cells at each corner; wrap is off, so whatever
  // runs past the panel's right edge is dropped.
  g.screen.GotoXY(3, 1);
  PutRun(g, paper, 10 * n - 2);
  for (int row = 2; row <= 8; ++row) {
    g.screen.GotoXY(1, row);
    PutRun(g, paper, 10 * n + 2);
  }
  g.screen.GotoXY(3, 9);
  PutRun(g, paper, 10 * n - 2);
  Pause(g, pause);
}

void DrawBigDigit(Game& g, WindowId panel, int digit, int position, int pause) {
  SetPanelColours(g, panel, 0, 0);
  const uint8_t ink = g.panel.inkChar;
  const uint8_t paper = g.panel.paperChar;
  const bool known = digit >= 0 && digit < static_cast<int>(digitFont.size());
  const int left = 10 * position + 3;
  for (int r = 0; r < 7; ++r) {
    for (int k = 0; k < 4; ++k) {
      g.screen.GotoXY(left + 2 * k, r + 2);
      const uint8_t code = known ? digitFont[digit][r][k] : kNoGlyphCode;
      if (code >= kInkHalves.size()) {
        g.screen.PutText("ERR");
        return;
      }
      for (const bool inked : kInkHalves[code]) g.screen.PutChar(inked ? ink : paper);
    }
  }
  Pause(g, pause);
}

void DrawBigNumber(Game& g, WindowId panel, int value, int format, int pause) {
  char digits[16];
  int length = 0;
  switch (format) {
    case kFormatTwoDigits:
      length = std::snprintf(digits, sizeof digits, "%02d", value);
      break;
    case kFormatThreeDigits:
      length = std::snprintf(digits, sizeof digits, "%03d", value);
      break;
    case kFormatFourDigits:
      length = std::snprintf(digits, sizeof digits, "%04d", value);
      break;
    default:
      length = std::snprintf(digits, sizeof digits, "%d", value);
      break;
  }
  for (int i = 0; i < length; ++i) DrawBigDigit(g, panel, digits[i] - '0', i, 0);
  Pause(g, pause);
}

void FlashBigNumbers(Game& g, std::initializer_list<BigNumber> numbers) {
  for (const DigitInk& look : kFlashInks) {
    g.panel.inkChar = look.ink;
    g.panel.digitTextLetter = look.text;
    for (const BigNumber& n : numbers) DrawBigNumber(g, n.panel, n.value, n.format, n.pause);
  }
}

}  // namespace temiros
