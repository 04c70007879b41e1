// The four-digit final score and the points of the last blow.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Widens the left digit panel and flashes the score in four big digits.
void ShowFinalScore(Game& g);
// Counts the points of a removal pass of the last blow into the score, one beep per point;
// does nothing unless gameState is 0.
void AddLastBlowPoints(Game& g, int16_t points);

}  // namespace temiros
