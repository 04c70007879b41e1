// Every window of the program, created once at start-up on the parking rectangle.
#pragma once

#include "game.h"

namespace temiros {

void CreateWindows(Game& g);
// Closes every window CreateWindows made: play windows, then panels, then text boxes.
void CloseWindows(Game& g);

}  // namespace temiros
