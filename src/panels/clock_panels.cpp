#include "panels/clock_panels.h"

#include <algorithm>
#include <string_view>

#include "services/clock.h"
#include "services/keys.h"
#include "services/pacing.h"
#include "widgets/big_digits.h"
#include "widgets/panel_ops.h"

namespace temiros {

namespace {

constexpr std::string_view kPressAnyKey = "  PressAnyKey  ";
constexpr std::string_view kPressAnyKeyOff = "               ";
constexpr std::string_view kCountDown = "  COUNT_DOWN  ";

// The small upright box of the LAST panel that frames the letters K, O, L.
constexpr std::string_view kLastBoxRows[] = {
    "\xDA\xC4\xBF", "\xB3K\xB3", "\xB3O\xB3", "\xB3L\xB3", "\xC0\xC4\xD9",
};

void SetStyle(Game& g, uint8_t ink, char text, uint8_t paper, char back) {
  g.panel.inkChar = ink;
  g.panel.digitTextLetter = text;
  g.panel.paperChar = paper;
  g.panel.digitBackLetter = back;
}

void SetNormalStyle(Game& g) { SetStyle(g, kMediumShade, 'w', kLightShade, 'n'); }

// The bright style comes in two steps: the areas are cleared on black first, then the digits
// are drawn in white blocks.
void SetBrightPaper(Game& g) {
  g.panel.digitBackLetter = 'N';
  g.panel.paperChar = ' ';
}
void SetBrightInk(Game& g) {
  g.panel.digitTextLetter = 'W';
  g.panel.inkChar = kFullBlock;
}

// Waits, without looking at keys, for the next clock second; returns its reading.
int32_t WaitForNextSecond(Game& g) {
  const int32_t first = ReadClock(g, 0);
  int32_t now = first;
  while (now == first) now = ReadClock(g, 0);
  return now;
}

}  // namespace

void ArrangeClockPanels(Game& g) {
  const Layout& l = g.layout;
  Windows& w = g.windows;
  MovePanel(g, w.clockFrameWindow, g.places.clockLeft - 2, l.clockTop - 1, l.clockRight + 2,
            l.clockTop + 9, 0);
  FramePanel(g, w.clockFrameWindow, kSingleFramePanel, 'W', 'N', "", kTitleTopCentre);
  MovePanel(g, w.bigLeftWindow, g.places.clockLeft, l.clockTop, l.clockRight, l.clockTop + 8, 0);
  ClearPanelTo(g, w.bigLeftWindow, 'N');
  MovePanel(g, w.bigRightWindow, l.clockMid, l.clockTop, l.clockRight, l.clockTop + 8, 0);

  MovePanel(g, w.lastWindow, l.lastLeft, l.lastTop + 2, l.lastRight - 1, l.lastBottom, 0);
  SetPanelColours(g, w.lastWindow, 'N', 'w');
  ClearPanelTo(g, w.lastWindow, 'w');
  FramePanel(g, w.lastWindow, kSingleFramePanel, 'W', 'N', " LAST ", kTitleTopCentre);
  for (int row = 1; row <= 5; ++row) {
    g.screen.GotoXY(3, row);
    g.screen.PutText(kLastBoxRows[row - 1]);
  }
}

void DrawClockColon(Game& g, uint8_t ch) {
  SetPanelColours(g, g.windows.bigLeftWindow, 0, 0);
  g.screen.GotoXY(12, 4);
  g.screen.PutChar(ch);
  g.screen.GotoXY(12, 6);
  g.screen.PutChar(ch);
  SetPanelColours(g, g.windows.bigRightWindow, 0, 0);
  g.screen.GotoXY(1, 4);
  g.screen.PutChar(ch);
  g.screen.GotoXY(1, 6);
  g.screen.PutChar(ch);
}

void AnnounceGameTime(Game& g) {
  Windows& w = g.windows;
  SetStyle(g, kLightShade, 'w', ' ', 'N');
  FlashBigNumbers(g, {{w.bigLeftWindow, g.flow.gameMinutes, kFormatPlain, 0},
                      {w.bigRightWindow, 0, kFormatTwoDigits, 100}});
  SetBrightBackgrounds(g);

  // Each new clock second blinks the title and the colon and beeps one unit longer than the
  // second before, up to 100 units, until the subject presses a key.
  int toneStep = 1;
  int32_t last = WaitForNextSecond(g);
  for (;;) {
    if (KeyHitFlush(g) != 0) return;
    const int32_t now = ReadClock(g, 0);
    if (now == last) continue;
    last = now;
    toneStep = std::min(toneStep, 100);
    const bool on = ToggleBlink(g) == 1;
    FramePanel(g, w.clockFrameWindow, kSingleFramePanel, 'W', 'N',
               on ? kPressAnyKey : kPressAnyKeyOff, kTitleTopCentre);
    g.panel.inkChar = on ? ' ' : kFullBlock;
    DrawClockColon(g, g.panel.inkChar);
    ++toneStep;
    PlaySound(g, kToneBeep, toneStep - 1, 0);
  }
}

void DrawClock(Game& g, int minutes, int seconds, int pause) {
  Windows& w = g.windows;
  ClearDigitArea(g, w.bigLeftWindow, 1, 0);
  DrawBigNumber(g, w.bigLeftWindow, minutes, kFormatPlain, 0);
  g.clock.shownMinutes = static_cast<int16_t>(minutes);
  ClearDigitArea(g, w.bigRightWindow, 2, 0);
  DrawBigNumber(g, w.bigRightWindow, seconds, kFormatTwoDigits, 0);
  Pause(g, pause);
}

void StartClock(Game& g) {
  SetNormalStyle(g);
  DrawClock(g, g.flow.gameMinutes, 0, 0);
  DrawClockColon(g, kDarkShade);
  FramePanel(g, g.windows.clockFrameWindow, kSingleFramePanel, 'W', 'N', kCountDown,
             kTitleTopCentre);
  g.flow.gameState = GameState::kTimedGame;
  // The timed game starts at the beginning of a clock second, so its first second is whole.
  g.clock.clockStart = WaitForNextSecond(g);
  g.clock.shownSecond = 1;
  g.pacing.minutesElapsed = 0;
}

void TickClock(Game& g) {
  ReadClock(g, g.clock.clockStart);
  const int16_t elapsed = g.pacing.secondsElapsed;
  if (elapsed >= g.flow.gameSeconds) {
    g.flow.gameState = GameState::kTimeOver;
    return;
  }
  if (elapsed != g.clock.shownSecond) {
    RedrawClock(g);
    g.clock.shownSecond = elapsed;
  }
}

namespace {

// The seconds at :00 and :59 redraw the minutes; when both passed unseen (a long animation,
// or the clock's first second), the minutes are brought up to date in the style those seconds
// would have left: normal, and bright for the last minute's 0.
void CatchUpMinutes(Game& g, int minutesLeft) {
  const PanelState style = g.panel;
  if (minutesLeft == 0) {
    SetBrightPaper(g);
    SetBrightInk(g);
  } else {
    SetNormalStyle(g);
  }
  ClearDigitArea(g, g.windows.bigLeftWindow, 1, 0);
  DrawBigNumber(g, g.windows.bigLeftWindow, minutesLeft, kFormatPlain, 0);
  g.panel = style;
  // The cleared minutes area takes the colon's left half with it.
  DrawClockColon(g, style.inkChar == kFullBlock ? kFullBlock : kDarkShade);
  g.clock.shownMinutes = static_cast<int16_t>(minutesLeft);
}

}  // namespace

void RedrawClock(Game& g) {
  Windows& w = g.windows;
  const int minutesLeft = g.flow.gameMinutes - g.pacing.minutesElapsed - 1;
  const int secondsLeft = 59 - g.pacing.secondOfMinute;
  if (secondsLeft == 0) {
    // A full minute: the whole clock in the bright style, with a beep heard even in play.
    PlaySound(g, kToneBeep, 5, 0, true);
    SetBrightPaper(g);
    ClearDigitArea(g, w.bigLeftWindow, 1, 0);
    ClearDigitArea(g, w.bigRightWindow, 2, 0);
    SetBrightInk(g);
    DrawBigNumber(g, w.bigLeftWindow, minutesLeft, kFormatPlain, 0);
    DrawBigNumber(g, w.bigRightWindow, 0, kFormatTwoDigits, 0);
    DrawClockColon(g, kFullBlock);
    g.clock.shownMinutes = static_cast<int16_t>(minutesLeft);
  } else if (secondsLeft == 59) {
    // Back to normal; in the last minute its 0 stays bright.
    if (minutesLeft == 0) DrawBigNumber(g, w.bigLeftWindow, 0, kFormatPlain, 0);
    SetNormalStyle(g);
    ClearDigitArea(g, w.bigRightWindow, 2, 0);
    DrawBigNumber(g, w.bigRightWindow, 59, kFormatTwoDigits, 0);
    if (minutesLeft != 0) {
      ClearDigitArea(g, w.bigLeftWindow, 1, 0);
      DrawBigNumber(g, w.bigLeftWindow, minutesLeft, kFormatPlain, 0);
    }
    DrawClockColon(g, kDarkShade);
    g.clock.shownMinutes = static_cast<int16_t>(minutesLeft);
  } else {
    if (minutesLeft != g.clock.shownMinutes) CatchUpMinutes(g, minutesLeft);
    if (minutesLeft == 0 && secondsLeft == 9) {
      // The last ten seconds are bright.
      SetBrightPaper(g);
      ClearDigitArea(g, w.bigRightWindow, 2, 0);
      SetBrightInk(g);
      DrawClockColon(g, kFullBlock);
    }
    DrawBigNumber(g, w.bigRightWindow, secondsLeft, kFormatTwoDigits, 0);
  }
}

void ShowTimeOverClock(Game& g) {
  Windows& w = g.windows;
  g.panel.inkChar = kLightShade;
  g.panel.digitTextLetter = 'W';
  DrawBigNumber(g, w.bigLeftWindow, 0, kFormatPlain, 0);
  DrawBigNumber(g, w.bigRightWindow, 0, kFormatTwoDigits, 300);
  g.panel.digitTextLetter = 'w';
  DrawBigNumber(g, w.bigLeftWindow, 0, kFormatPlain, 0);
  DrawBigNumber(g, w.bigRightWindow, 0, kFormatTwoDigits, 300);
  HidePanel(g, w.bigRightWindow, 0);
  ClearPanelTo(g, w.bigLeftWindow, 'N');
}

}  // namespace temiros
