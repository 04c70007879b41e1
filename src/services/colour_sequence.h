// Random game colours and the colour sequence of the pieces.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// A game colour and the colour that stands out on it.
struct GameColour {
  int16_t colour;
  int16_t contrast;
};

// A random one of the six game colours, with its contrast.
GameColour RandomGameColour(Game& g);
// Deals the colour sequence of the whole game.
void PrepareColourSequence(Game& g);

}  // namespace temiros
