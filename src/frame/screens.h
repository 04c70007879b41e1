// The screens before the timed game: opening, requisites, the game screen and the start screen.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void ShowOpeningScreen(Game& g);
int16_t EnterRequisites(Game& g);
void PrepareMainScreen(Game& g);
void ShowForwardScreen(Game& g);
// Places the board column of the game screen left of screen column x (the clock's left edge).
void PlaceBoardLayout(Game& g, int x);

}  // namespace temiros
