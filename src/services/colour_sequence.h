// Random game colours and the colour sequence of the pieces.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// A random one of the six game colours; its contrast is left in g.random.frameContrast.
int16_t RandomGameColour(Game& g);
// Deals the colour sequence of the whole game.
void PrepareColourSequence(Game& g);

}  // namespace temiros
