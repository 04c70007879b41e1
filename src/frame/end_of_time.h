// The end of the timed game, the last blow's screen and the final screen.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void ShowTimeOver(Game& g);
int16_t ShowFinalScreen(Game& g);

}  // namespace temiros
