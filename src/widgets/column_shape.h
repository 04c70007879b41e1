// Column shapes drawn in underscores and light grey bars: the backdrop around the board and the
// two half pillars of the screen frame.
#pragma once

#include <span>

#include "game.h"

namespace temiros {

// Rows firstRow..lastRow of a shape: count underscores (white on light grey) from column, or
// with bar set a light grey bar of count blanks.
struct ShapeRow {
  int firstRow, lastRow, column, count;
  bool bar;
};

void DrawShape(Game& g, TextBox& box, std::span<const ShapeRow> rows);

}  // namespace temiros
