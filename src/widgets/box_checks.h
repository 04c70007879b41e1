// Position checks of the text boxes: a bad point or rectangle is marked on the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "game.h"

namespace temiros {

// Position checks. A point off columns 1..78 / rows 1..24 marks "Er" at the box's cursor in red
// on blue with a 25 Hz buzz; a reversed rectangle marks "Err" in blue on red with the buzz.
bool CheckBoxPoint(Game& g, TextBox& box, int x, int y);
bool CheckBoxRect(Game& g, TextBox& box, int x1, int y1, int x2, int y2);

}  // namespace temiros
