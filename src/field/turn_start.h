// The start of a turn: the next piece from the colour sequence, and the board's overflow.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void PrepareBoard(Game& g);
void TakeNextPiece(Game& g);
// Returns 1 when the turn goes on with the new piece, 0 after an overflow emptied the board.
int16_t PrepareTurn(Game& g);
void WipeBoard(Game& g, int speed);

}  // namespace temiros
