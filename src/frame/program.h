// One run of the program: start-up, the main sequence of screens and the game, and shutdown.
#pragma once

#include "game.h"

namespace temiros {

// Runs the whole experiment on the game's machine. Returns the exit status: 0 after a run,
// 1 when the result line could not be saved (it is then held in g.results.unsavedLine).
int RunProgram(Game& g);

}  // namespace temiros
