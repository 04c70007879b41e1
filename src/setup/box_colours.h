// Colour letters as the text boxes and number fields take them.
#pragma once

#include <cstdint>

#include "game.h"
#include "services/colours.h"

namespace temiros {

// The colour number of a letter (or of a colour number 0..15), looked up with its contrast so
// that callers can pick the contrast up from g.colours.
inline int LetterColour(Game& g, char letter) {
  return ColourOfLetter(g, static_cast<int8_t>(letter), true);
}

}  // namespace temiros
