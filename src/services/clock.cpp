// The clock in whole seconds, the elapsed time of the game, and the blink phase.
#include "services/clock.h"

namespace temiros {

int32_t ReadClock(Game& g, int32_t start) {
  g.pacing.clockNow = g.machine.ClockSeconds();
  // Only the low 16 bits take part, so the difference stays exact across a change of their
  // sign as long as less than 32768 seconds have passed.
  const auto now16 = static_cast<uint16_t>(g.pacing.clockNow);
  const auto start16 = static_cast<uint16_t>(start);
  g.pacing.secondsElapsed = static_cast<int16_t>(static_cast<uint16_t>(now16 - start16));
  g.pacing.minutesElapsed = static_cast<int16_t>(g.pacing.secondsElapsed / 60);
  g.pacing.secondOfMinute =
      static_cast<int16_t>(g.pacing.secondsElapsed - 60 * g.pacing.minutesElapsed);
  return g.pacing.clockNow;
}

int16_t ToggleBlink(Game& g) {
  g.pacing.blinkPhase = g.pacing.blinkPhase == 0 ? 1 : 0;
  return g.pacing.blinkPhase;
}

}  // namespace temiros
