#include "frame/program.h"

#include "frame/create_windows.h"
#include "frame/end_of_time.h"
#include "frame/game_loop.h"
#include "frame/screens.h"
#include "panels/clock.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/random.h"
#include "setup/results_file.h"

namespace temiros {
namespace {

// Num Lock on; Caps Lock, Scroll Lock and Insert off while the program runs.
constexpr uint8_t kForcedToggles = kNumLock;

// The fixed sequence of screens and the one timed game of a run.
void RunMainSequence(Game& g) {
  Screen& s = g.screen;
  s.UseWindow(g.windows.screenWindow);
  s.CursorOff();
  s.ClearWindow();
  s.SetWrap(false);
  g.pacing.soundOn = 1;
  g.flow.showBanners = 1;
  g.random.seedBase = 100;
  InitLayout(g);
  CreateWindows(g);
  PrepareColourSequence(g);

  // A stop from outside before the clock runs ends the run with nothing to save.
  ShowOpeningScreen(g);
  if (g.machine.StopRequested()) return;
  EnterRequisites(g);
  if (g.machine.StopRequested()) return;
  g.flow.gameSeconds = static_cast<int16_t>(g.flow.gameMinutes * 60 - 1);
  PrepareMainScreen(g);
  ShowForwardScreen(g);
  if (g.machine.StopRequested()) return;
  StartClock(g);

  while (g.flow.gameState == 1) {
    if (PlayTurn(g) == 0) {
      // Left with Esc: a game left in its first minute leaves no line and no final screen.
      if (g.pacing.minutesElapsed >= 1) {
        WriteResultLine(g);
        ShowFinalScreen(g);
      }
      return;
    }
  }
  ShowTimeOver(g);
  PlayTurn(g);  // the last blow, whatever it returns
  WriteResultLine(g);
  ShowFinalScreen(g);
}

}  // namespace

int RunProgram(Game& g) {
  Screen& s = g.screen;
  g.windows.screenWindow = s.OpenWindow(0, 0, 80, 25, 0, 0);
  SaveKeyboardFlags(g, g.keys.savedKeyboardFlags, kForcedToggles);

  RunMainSequence(g);

  RestoreKeyboardFlags(g, g.keys.savedKeyboardFlags);
  s.CloseWindow(g.windows.screenWindow);
  g.windows.screenWindow = 0;
  CloseWindows(g);
  return g.results.unsavedLine.empty() ? 0 : 1;
}

}  // namespace temiros
