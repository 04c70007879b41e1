#include "platform/core/machine_core.h"

namespace temiros {
namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;

int32_t SecondsOf(int64_t ns) {
  const int64_t seconds = ns >= 0 ? ns / kNsPerSecond : -((-ns - 1) / kNsPerSecond) - 1;
  return static_cast<int32_t>(seconds);
}

}  // namespace

void MachineCore::Attach(const Screen& screen) {
  screen_ = &screen;
  Attached();
}

void MachineCore::PushKey(KeyWord key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(key);
}

KeyWord MachineCore::PeekKey() {
  Look();
  if (stop_) return kEscKey;
  if (KeyReady()) {
    clockReads_.Activity();
    return keys_.front();
  }
  // An empty poll does not sleep: every polling loop of the game reads the clock as well, and
  // the clock read sleeps. So the loop that notices the end of time leaves at once.
  Present();
  return 0;
}

KeyWord MachineCore::TakeKey() {
  pace_.Break();
  clockReads_.Activity();
  QuietUntil(kNoDeadline);
  for (;;) {
    Look();
    if (stop_) return kEscKey;
    if (KeyReady()) {
      const KeyWord key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Present();
    WaitFor(kNoDeadline, true);
  }
}

void MachineCore::FlushKeys() {
  // What the game has drawn is shown first: a flush comes as a question appears, and the keys
  // thrown away are those typed before it could be seen.
  Present();
  if (stop_) return;
  Drain();
  bool discarded = false;
  for (;;) {
    Look();
    if (stop_ || !KeyReady()) break;
    keys_.clear();
    discarded = true;
  }
  if (discarded) {
    pace_.Break();
    clockReads_.Activity();
  }
}

void MachineCore::SetKeyboardFlags(uint8_t flags) {
  clockReads_.Activity();
  ApplyKeyboardFlags(flags);
}

void MachineCore::Delay(int units) {
  clockReads_.Activity();
  // The deadline counts from the call, or from the deadline of the pause or the stamp of the
  // tone switch it follows at once.
  PauseTill(units, pace_.PauseDeadline(NowNs(), units));
}

void MachineCore::PauseTill(int units, int64_t deadline) {
  TakeIn();
  Present();
  if (units <= 0 || stop_) return;
  // Keys wait in the buffer until the game reads them; only a stop cuts a pause short.
  while (!stop_ && NowNs() < deadline) WaitFor(deadline, false);
  pace_.PauseEnded(NowNs());
}

int32_t MachineCore::ClockSeconds() {
  TakeIn();
  int32_t seconds = SecondsOf(NowNs());
  bool keyCame = false;
  if (clockReads_.Repeats(seconds) && !stop_) {
    Present();
    pace_.Break();
    const int64_t nextSecond = (int64_t{seconds} + 1) * kNsPerSecond;
    const size_t keysBefore = keys_.size();
    QuietUntil(nextSecond);
    while (!stop_ && keys_.size() == keysBefore && NowNs() < nextSecond) {
      WaitFor(nextSecond, true);
    }
    keyCame = stop_ || keys_.size() != keysBefore;
    seconds = SecondsOf(NowNs());
  }
  clockReads_.Returns(seconds, keyCame);
  return seconds;
}

TimeOfDay MachineCore::TimeOfDayNow() { return LocalTimeOfDay(); }

void MachineCore::Sound(int hz) {
  clockReads_.Activity();
  SoundAt(hz, pace_.SwitchStamp(NowNs()));
}

void MachineCore::NoSound() {
  clockReads_.Activity();
  NoSoundAt(pace_.SwitchStamp(NowNs()));
}

void MachineCore::SoundFor(int hz, int units) {
  if (units <= 0) {
    Sound(hz);
    NoSound();
    return;
  }
  clockReads_.Activity();
  const int64_t on = pace_.SwitchStamp(NowNs());
  const int64_t deadline = pace_.PauseDeadline(NowNs(), units);
  // The NoSound after the pause is stamped at its deadline: the station has both at once.
  SoundBetween(hz, on, deadline);
  PauseTill(units, deadline);
  // The NoSound's place in the pace, as NoSound would take it.
  clockReads_.Activity();
  pace_.SwitchStamp(NowNs());
}

void MachineCore::SetBlinking(bool on) {
  clockReads_.Activity();
  blinking_ = on;
}

}  // namespace temiros
