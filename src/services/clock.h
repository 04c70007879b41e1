// The clock in whole seconds, the elapsed time of the game, and the blink phase.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Reads the clock into clockNow and sets secondsElapsed, minutesElapsed and secondOfMinute
// from start; returns clockNow.
int32_t ReadClock(Game& g, int32_t start);
// Flips blinkPhase between 0 and 1 and returns it.
int16_t ToggleBlink(Game& g);

}  // namespace temiros
