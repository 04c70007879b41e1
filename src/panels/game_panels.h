// The game screen's panels around the board and the score display.
#pragma once

#include <string_view>

#include "game.h"

namespace temiros {

// The seven labels under the board columns: the columns' weights.
inline constexpr std::string_view kColumnBonusTexts[kBoardColumns] = {"+1", "+2", "+3", "+4",
                                                                      "+3", "+2", "+1"};

void LayOutGamePanels(Game& g);
// Moves the message box to its rows from messageTop, as wide as the board, then pauses.
void PlaceMessageBox(Game& g, int pause);
// Blanks the message box's top line, where messages are typed, in black.
void ClearMessageLine(Game& g);
// Moves the chain bar to its rows from barTopY down to its base, then pauses.
void PlaceChainBar(Game& g, int pause);
void CreditPoints(Game& g, int points);
void SettleTurnPoints(Game& g, int amount);
void LightColumnLabel(Game& g, int column);
void DimColumnLabel(Game& g, int column);

}  // namespace temiros
