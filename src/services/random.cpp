// The random generator: the classic ANSI C linear congruential generator, so that a seed
// gives the same draws on every platform and compiler.
#include "services/random.h"

#include "services/colours.h"

namespace temiros {

void Reseed(Game& g, uint32_t seed) { g.random.next = seed; }

void ReseedFromClock(Game& g) {
  const TimeOfDay now = g.machine.TimeOfDayNow();
  Reseed(g, static_cast<uint32_t>(now.seconds) * 100u + static_cast<uint32_t>(now.hundredths));
}

int16_t RandomDraw(Game& g) {
  g.random.next = g.random.next * 1103515245u + 12345u;
  return static_cast<int16_t>((g.random.next / 65536u) % 32768u);
}

int16_t RandomInRange(Game& g, int range, int base) {
  ReseedFromClock(g);
  const int draw = RandomDraw(g);
  // An empty range has only its base to give.
  g.random.lastRandom = static_cast<int16_t>(range > 0 ? draw % range + base : base);
  return g.random.lastRandom;
}

}  // namespace temiros
