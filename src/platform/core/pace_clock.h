// The nominal times of the machine's pauses and tone switches, shared by both machines.
//
// A pause counts from its call, so the time spent presenting the screen is part of it; a pause
// that follows another at once (soon after the other returned, however late it woke) continues
// from the other's deadline, so the sleeps' wake-up lateness does not add up over an animation
// of many short pauses, nor lengthen a tone that sounds over several pauses. A tone switch made
// right after a pause (or right after another switch) is stamped at that pause's deadline (or that
// switch's stamp) rather than at the moment the thread got to it, and a pause made right after
// a switch counts from the switch's stamp: a tone then lasts exactly the pauses the game made
// while it sounded, however late the thread woke, as long as it is not later than the audio
// device can still take back.
#pragma once

#include <cstdint>

namespace temiros {

class PaceClock {
 public:
  // The deadline of a pause of `units` milliseconds called at nowNs.
  int64_t PauseDeadline(int64_t nowNs, int units);
  // The pause returned at nowNs: the next pause chains on if it is called soon after.
  void PauseEnded(int64_t nowNs);
  // The stamp of a tone switch made at nowNs.
  int64_t SwitchStamp(int64_t nowNs);
  // Something else came between (a wait for keys, a clock read): the next pause or switch
  // counts from its own call.
  void Break() { kind_ = Last::kNone; }

 private:
  enum class Last { kNone, kPause, kSwitch };
  bool Follows(int64_t nowNs, int64_t windowNs) const;

  Last kind_ = Last::kNone;
  int64_t atNs_ = 0;   // the deadline of the last pause, or the stamp of the last switch
  int64_t endNs_ = 0;  // when the last pause returned (its deadline until it has)
};

// How soon after the previous pause returned a pause must begin to continue from its deadline.
inline constexpr int64_t kPauseChainingNs = 500'000;
// How late a switch may be made and still keep its nominal time: well inside the audio
// device's fixed latency, so the stamped time has not been rendered yet.
inline constexpr int64_t kSwitchChainingNs = 10'000'000;

}  // namespace temiros
