// The confirmation of Esc.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Asks for a second Esc: returns 1 to leave the game, 0 (the box parked) to go on. The key
// that answers is taken from the buffer either way.
int16_t ConfirmExit(Game& g);

}  // namespace temiros
