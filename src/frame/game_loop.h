// The game loop: one turn of the timed game.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Runs one turn; returns 0 when the player confirmed leaving with Esc, otherwise 1.
int16_t PlayTurn(Game& g);
int16_t BeginTurn(Game& g);
void OpenTurn(Game& g);
void AcceptMove(Game& g);
void LandPiece(Game& g);
void NextChainStep(Game& g);
void ResetColumnFlags(Game& g);
void RefreshColumnLabels(Game& g, int pause);

}  // namespace temiros
