// Tells a polling loop from a caller reading the clock.
//
// A third read of the same second with nothing but empty polls in between is a polling loop
// waiting for the clock or a key: the machine lets it sleep until one of them changes. The
// first repeated read returns at once, because a caller may be reading the second for the
// first time (the clock's first tick after the start, the start after a wait for a key).
#pragma once

#include <cstdint>

namespace temiros {

class ClockReads {
 public:
  // Something other than an empty poll or a clock read happened.
  void Activity() { idleReads_ = 0; }
  // Counts a read of `seconds`: true when the caller should sleep until a key or the next second.
  bool Repeats(int32_t seconds) {
    idleReads_ = seconds == lastRead_ ? idleReads_ + 1 : 0;
    return idleReads_ >= kReadsBeforeSleep;
  }
  // The read returns `seconds`, after a sleep that a key may have ended.
  void Returns(int32_t seconds, bool keyCame) {
    if (keyCame || seconds != lastRead_) idleReads_ = 0;
    lastRead_ = seconds;
  }

 private:
  static constexpr int kReadsBeforeSleep = 2;
  int32_t lastRead_ = -1;
  int idleReads_ = 0;  // reads of lastRead_'s second since anything but an empty poll
};

}  // namespace temiros
