// The layout table (kLayout, in game.h) and the positions of it that move during a run.
#pragma once

#include "game.h"

namespace temiros {

// Sets the positions that move (g.places) to where the layout table starts them.
void InitLayout(Game& g);

}  // namespace temiros
