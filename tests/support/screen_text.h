// Screens as text, for checking what a test's screen shows.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace temiros {

// The 25 rows as UTF-8 text of their glyphs, 80 characters each.
std::vector<std::string> ScreenLines(const ScreenCells& cells);
// One row's columns x1..x2 (inclusive) as UTF-8.
std::string ScreenText(const ScreenCells& cells, int row, int x1 = 0, int x2 = kScreenColumns - 1);
// The attributes (background * 16 + foreground) of a rectangle, one string of hex digits pairs
// per row, e.g. "7F7F" for two white-on-light-grey cells.
std::vector<std::string> ScreenColours(const ScreenCells& cells, int x1, int y1, int x2, int y2);
// n copies of a text, e.g. a UTF-8 glyph or the colours of one cell, for building expected rows.
std::string Repeat(const std::string& text, int n);
// Foreground and background of one cell.
int ForegroundAt(const ScreenCells& cells, int column, int row);
int BackgroundAt(const ScreenCells& cells, int column, int row);

}  // namespace temiros
