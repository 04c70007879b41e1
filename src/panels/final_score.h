// The four-digit final score, the points of the last blow, and the confirmation of Esc.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Widens the left digit panel and flashes the score in four big digits.
void ShowFinalScore(Game& g);
// Counts the points of a removal pass of the last blow into the score, one beep per point;
// does nothing unless gameState is 0.
void AddLastBlowPoints(Game& g, int16_t points);
// Asks for a second Esc: returns 1 to leave the game, 0 (the box parked) to go on. The key
// that answers is taken from the buffer either way.
int16_t ConfirmExit(Game& g);

}  // namespace temiros
