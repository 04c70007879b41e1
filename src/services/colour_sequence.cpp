// The colour sequence of the whole game. A fixed seed decides which positions share a colour;
// the clock decides which screen colour each of the six gets, so every subject meets the same
// task in different colours.
#include <algorithm>

#include "services/colour_sequence.h"

#include "services/colours.h"
#include "services/random.h"

namespace temiros {

void PrepareColourSequence(Game& g) {
  RandomState& r = g.random;

  ReseedFromClock(g);
  for (size_t i = 0; i < r.colourPermutation.size(); ++i) {
    const auto taken = r.colourPermutation.begin() + static_cast<std::ptrdiff_t>(i);
    int16_t v = 0;
    do {
      v = static_cast<int16_t>(RandomDraw(g) % 6 + 1);
    } while (std::find(r.colourPermutation.begin(), taken, v) != taken);
    r.colourPermutation[i] = v;
  }

  Reseed(g, static_cast<uint32_t>(r.seedOffset + r.seedBase));
  r.sequenceLength = kSequenceLength;
  for (int16_t& code : r.colourSequence) code = r.colourPermutation[RandomDraw(g) % 6];
  r.sequenceIndex = 0;
}

GameColour RandomGameColour(Game& g) {
  const int code = RandomDraw(g) % 6 + 1;
  const int16_t colour = GameColourOf(g, static_cast<int8_t>(code));
  return {colour, g.colours.cellContrast};
}

}  // namespace temiros
