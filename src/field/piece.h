// The piece in play: entry, moves, the drop and the reserve.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void DrawPiece(Game& g, WindowId w, int column, int row, bool land, int pause);
void ShowLandingMark(Game& g, WindowId w);
void EnterPiece(Game& g);
// Applies moveKind; returns 0 once the piece has been dropped and has landed.
int16_t MovePiece(Game& g, WindowId w);
// Returns 0 when the piece went into the empty reserve, 1 when the two pieces were exchanged.
int16_t SwapWithReserve(Game& g, int pause);
void WhitenPiece(Game& g);
void ErasePiece(Game& g);
void RecallReserve(Game& g, int pause);

}  // namespace temiros
