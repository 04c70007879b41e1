// The move keys: three pads of left / rotate / right columns and the drop keys.
#pragma once

#include <cstdint>
#include "game.h"

namespace temiros {

// Sets moveKind and returns 1 for a move key; buzzes and returns 0 for any other key.
int16_t ClassifyMoveKey(Game& g);

}  // namespace temiros
