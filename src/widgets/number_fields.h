// Numbers written into text boxes, and the input field that reads a typed line.
#pragma once

#include <cstdint>
#include <string_view>

#include "game.h"

namespace temiros {

// The prefix character (0 for none) and the digits of value, ending at column rightX of row y
// (starting no further left than column 1), in the box's current colours.
void WriteSignedRight(Game& g, TextBox& box, char prefix, int value, int rightX, int y);
// The digits of value written over the right end of the template (e.g. "_____") at (x, y); the
// text keeps the template's length, and a number too wide for it is cut.
void WriteNumberOverTemplate(Game& g, TextBox& box, std::string_view pattern, int value, int x,
                             int y);
// Clears the box, then writes value centred in width columns on row y; a negative value leaves
// the box clear.
void WriteNumberCentred(Game& g, TextBox& box, int value, int width, int y);
// Paints a field of width blanks at (x, y) in the given colours (kKeepColour keeps one), reads
// a line of up to width + 1 characters there, and returns its decimal value; the text read is
// left in g.input.inputText and the value in g.input.inputValue.
int16_t ReadField(Game& g, TextBox& box, int width, int x, int y, char fg, char bg);

}  // namespace temiros
