#include "frame/program.h"

#include "experiment/results_file.h"
#include "frame/create_windows.h"
#include "frame/end_of_time.h"
#include "frame/game_loop.h"
#include "frame/screens.h"
#include "panels/clock_panels.h"
#include "platform/code_page.h"
#include "services/colour_sequence.h"
#include "services/keyboard_flags.h"
#include "services/keys.h"
#include "services/layout.h"
#include "services/random.h"

namespace temiros {
namespace {

// Num Lock on; Caps Lock, Scroll Lock and Insert off while the program runs.
constexpr uint8_t kForcedToggles = kNumLock;

// A stop from outside answers every key with Esc, so it ends the game as a confirmed Esc does,
// and writes the line such an Esc would write at that moment. It may come in the middle of an
// animation or while the Esc box is up, when the clock was last read some time ago: the clock is
// read once more, so that neither a whole minute nor the end of the time of game that has
// already passed is lost. A minute not yet logged gets no record, as for an Esc: a game left
// early has no closing record. Returns true when the time of game is over.
bool CatchUpStoppedGame(Game& g) {
  TickClock(g);
  if (g.flow.gameState != GameState::kTimeOver) return false;
  g.flow.gameState = GameState::kNoPlay;
  return true;
}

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
  g.events.Add("game", {{"file", ResultsFileName(g.results.subjectName)},
                        {"subject", GlyphsToUtf8(g.results.subjectName)},
                        NumberField("minutes", g.flow.gameMinutes)});
  g.flow.gameSeconds = static_cast<int16_t>(g.flow.gameMinutes * 60 - 1);
  PrepareMainScreen(g);
  ShowForwardScreen(g);
  if (g.machine.StopRequested()) return;
  StartClock(g);
  g.events.Add("clock_start", {NumberField("clock", g.clock.clockStart)});

  while (g.flow.gameState == GameState::kTimedGame) {
    if (PlayTurn(g) != 0) continue;
    if (g.machine.StopRequested() && CatchUpStoppedGame(g)) break;
    // Left with Esc: a game left in its first minute leaves no line and no final screen.
    if (g.pacing.minutesElapsed >= 1) {
      WriteResultLine(g);
      ShowFinalScreen(g);
    }
    return;
  }
  ShowTimeOver(g);
  PlayTurn(g);  // the last blow, whatever it returns
  g.events.Add("last_blow", {NumberField("points", g.points.lastBlowPoints)});
  WriteResultLine(g);
  ShowFinalScreen(g);
}

}  // namespace

int RunProgram(Game& g) {
  Screen& s = g.screen;
  g.windows.screenWindow = s.OpenWindow(0, 0, 80, 25, 0, 0);
  SaveKeyboardFlags(g, g.keys.savedKeyboardFlags, kForcedToggles);

  RunMainSequence(g);

  // A game left in its first minute leaves its results file open and empty.
  CloseResultsFile(g);
  RestoreKeyboardFlags(g, g.keys.savedKeyboardFlags);
  s.CloseWindow(g.windows.screenWindow);
  g.windows.screenWindow = 0;
  CloseWindows(g);
  return g.results.unsavedLine.empty() ? 0 : 1;
}

}  // namespace temiros
