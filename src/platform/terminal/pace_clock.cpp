/*
 * Times a pause or switch from the previous one's stored time when it follows closely, so lateness
 * does not add up.
 */
#include "platform/terminal/pace_clock.h"

namespace temiros {

bool PaceClock::Follows(int64_t nowNs, int64_t windowNs) const {
  return kind_ != Last::kNone && nowNs >= atNs_ && nowNs - atNs_ < windowNs;
}

int64_t PaceClock::PauseDeadline(int64_t nowNs, int units) {
  const int64_t window = kind_ == Last::kSwitch ? kSwitchChainingNs : kPauseChainingNs;
  const int64_t start = Follows(nowNs, window) ? atNs_ : nowNs;
  // Chained to a stored 100 ms, 50 units asked for at 103 ms end at 150 ms, not 153.
  const int64_t deadline = start + int64_t{units > 0 ? units : 0} * 1'000'000;
  kind_ = Last::kPause;
  atNs_ = deadline;
  return deadline;
}

int64_t PaceClock::SwitchStamp(int64_t nowNs) {
  const int64_t stamp = Follows(nowNs, kSwitchChainingNs) ? atNs_ : nowNs;
  kind_ = Last::kSwitch;
  // A chained switch stores the old time again, so repeated switches do not extend the window.
  atNs_ = stamp;
  return stamp;
}

}  // namespace temiros
