/*
 * Remembers only the latest pause deadline or switch stamp, and counts the next pause or switch
 * from it when that follows closely.
 */
#include "platform/core/pace_clock.h"

#include <algorithm>

namespace temiros {

bool PaceClock::Follows(int64_t nowNs, int64_t windowNs) const {
  return kind_ != Last::kNone && nowNs >= atNs_ && nowNs - atNs_ < windowNs;
}

int64_t PaceClock::PauseDeadline(int64_t nowNs, int units) {
  bool chains = false;
  if (kind_ == Last::kSwitch) {
    chains = Follows(nowNs, kSwitchChainingNs);
  } else if (kind_ == Last::kPause) {
    // Lateness is measured from the return: due at 100 ms, returned at 103, a 20-unit pause called
    // at 103.2 ends at 120.
    chains = nowNs >= atNs_ && nowNs - std::max(atNs_, endNs_) < kPauseChainingNs;
  }
  const int64_t start = chains ? atNs_ : nowNs;
  const int64_t deadline = start + int64_t{units > 0 ? units : 0} * 1'000'000;
  kind_ = Last::kPause;
  atNs_ = deadline;
  endNs_ = deadline;
  return deadline;
}

void PaceClock::PauseEnded(int64_t nowNs) {
  if (kind_ == Last::kPause) endNs_ = nowNs;
}

int64_t PaceClock::SwitchStamp(int64_t nowNs) {
  // A chained stamp never advances, so successive switches share one window.
  const int64_t stamp = Follows(nowNs, kSwitchChainingNs) ? atNs_ : nowNs;
  kind_ = Last::kSwitch;
  atNs_ = stamp;
  return stamp;
}

}  // namespace temiros
