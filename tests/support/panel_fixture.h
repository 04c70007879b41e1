// A run on the headless machine with every panel opened on the parking rectangle, and a reader
// of the big digits and the clock on the composed screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "panels/clock_panels.h"
#include "platform/code_page.h"
#include "support/laid_out_game.h"
#include "support/screen_text.h"
#include "widgets/big_digits.h"
#include "widgets/panel_ops.h"

namespace temiros {

// The looks a big digit is drawn in: ink and paper characters and the attribute of both.
struct DigitStyle {
  char name;
  uint8_t ink;
  uint8_t paper;
  uint8_t attr;
};
inline constexpr DigitStyle kDigitStyles[] = {
    {'n', 0xB1, 0xB0, 0x87},  // normal clock: medium shade on light shade, light grey on dark grey
    {'b', 0xDB, ' ', 0x0F},   // bright: white blocks on black
    {'g', 0xDB, ' ', 0x07},   // light grey blocks on black
    {'l', 0xB0, ' ', 0x07},   // light grey shade on black
    {'L', 0xB0, ' ', 0x0F},   // white shade on black
};

inline const Cell& CellAt(const ScreenCells& cells, int x, int y) {
  return cells[static_cast<size_t>(y * kScreenColumns + x)];
}

// The digit whose top-left cell is (x, y) and the style it is drawn in, e.g. "7b"; "??" when
// the cells show no digit of the font in any of the styles.
inline std::string ReadBigDigit(const ScreenCells& cells, int x, int y) {
  for (const DigitStyle& style : kDigitStyles) {
    for (int digit = 0; digit < 10; ++digit) {
      bool same = true;
      for (int r = 0; r < 7 && same; ++r) {
        for (int k = 0; k < 4 && same; ++k) {
          const uint8_t code = digitFont[digit][r][k];
          const bool leftInk = code == 1 || code == 2;
          const bool rightInk = code == 2 || code == 3;
          const Cell& left = CellAt(cells, x + 2 * k, y + r);
          const Cell& right = CellAt(cells, x + 2 * k + 1, y + r);
          same = left == Cell{leftInk ? style.ink : style.paper, style.attr} &&
                 right == Cell{rightInk ? style.ink : style.paper, style.attr};
        }
      }
      if (same) return std::string{static_cast<char>('0' + digit), style.name};
    }
  }
  return "??";
}

// count digits from (x, y), ten columns apart: the digits, a blank, their styles ("0007 bbbb").
inline std::string ReadBigDigits(const ScreenCells& cells, int x, int y, int count) {
  std::string digits, styles;
  for (int i = 0; i < count; ++i) {
    const std::string d = ReadBigDigit(cells, x + 10 * i, y);
    digits += d[0];
    styles += d[1];
  }
  return digits + " " + styles;
}

// The clock as it stands on the screen: "m:ss", the styles of minutes and seconds, the colon's
// glyph ("1:59 n:nn ▓"); the colon is "?" when its four cells differ.
inline std::string ReadClockFace(const ScreenCells& cells) {
  const std::string minutes = ReadBigDigit(cells, 41, 8);
  const std::string tens = ReadBigDigit(cells, 53, 8);
  const std::string ones = ReadBigDigit(cells, 63, 8);
  const uint8_t colon = CellAt(cells, 50, 10).ch;
  bool sameColon = true;
  for (int x : {50, 51}) {
    for (int y : {10, 12}) sameColon = sameColon && CellAt(cells, x, y).ch == colon;
  }
  const std::string colonText =
      sameColon ? GlyphsToUtf8(std::string(1, static_cast<char>(colon))) : "?";
  return std::string{minutes[0], ':', tens[0], ones[0], ' ',
                     minutes[1], ':', tens[1], ones[1], ' '} +
         colonText;
}

class PanelTest : public LaidOutGameTest {
 protected:
  PanelTest() {
    // A blue backdrop under everything, so that black panels stand out.
    g.windows.screenWindow = g.screen.OpenWindow(0, 0, 79, 24, 7, 1);
    g.screen.ClearWindow();
    const Layout& l = g.layout;
    Windows& w = g.windows;
    for (WindowId* panel :
         {&w.escWindow, &w.lastWindow, &w.bigLeftWindow, &w.bigRightWindow, &w.clockFrameWindow}) {
      OpenPanel(g, *panel, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
    }
    g.flow.gameMinutes = 2;
    g.flow.gameSeconds = 119;
  }

  // The clock's frame and its two digit panels arranged and shown.
  void ShowClockPanels() {
    ArrangeClockPanels(g);
    for (WindowId panel :
         {g.windows.clockFrameWindow, g.windows.bigLeftWindow, g.windows.bigRightWindow}) {
      ShowPanel(g, panel, 0);
    }
  }
  // The background colours of columns x1..x2 of a row, one hex digit each.
  std::string Backgrounds(int y, int x1, int x2) const {
    const ScreenCells cells = Cells();
    std::string digits;
    for (int x = x1; x <= x2; ++x) digits += "0123456789ABCDEF"[BackgroundAt(cells, x, y)];
    return digits;
  }
};

inline constexpr int kBackdropAttr = 0x17;

}  // namespace temiros
