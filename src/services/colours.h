// Colour letters, piece colour codes and grey codes, with their contrast colours.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Codes are signed bytes: a letter such as 'W', or a colour number 0..15.
int16_t ColourOfLetter(Game& g, int8_t letter, bool withContrast);
int16_t GameColourOf(Game& g, int8_t code);
int16_t ContrastOf(Game& g, int colour);
int16_t GreyOf(Game& g, int8_t code);

// The colour number of a letter (or of a colour number 0..15), looked up with its contrast so
// that callers can pick the contrast up from g.colours.
inline int LetterColour(Game& g, char letter) {
  return ColourOfLetter(g, static_cast<int8_t>(letter), true);
}

}  // namespace temiros
