// The layout table: the screen coordinates of every window.
#pragma once

#include "game.h"

namespace temiros {

void InitLayout(Game& g);

}  // namespace temiros
