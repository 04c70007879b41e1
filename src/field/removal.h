// Counting the points of the marked lines, removing their cells and letting the columns fall.
#pragma once

#include "game.h"

namespace temiros {

void CountLines(Game& g, WindowId w);
void RemoveAndCollapse(Game& g, WindowId w);
void DrawCellCount(Game& g, WindowId w, int column, int row, int background, int foreground,
                   int count);
void FlashCell(Game& g, WindowId w, int column, int row, int firstColour, int pause,
               int secondColour);

}  // namespace temiros
