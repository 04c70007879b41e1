#include "platform/terminal/terminal_machine.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/audio/tone_output.h"
#include "platform/terminal/terminal_signals.h"

namespace temiros {
namespace {

using std::chrono::steady_clock;

// The BIOS keyboard buffer holds fifteen keys; further keys are lost, as they were there.
constexpr size_t kKeyBufferSize = 15;

}  // namespace

TerminalMachine::TerminalMachine() : display_(console_.Colours()), tones_(OpenToneOutput()) {}

TerminalMachine::~TerminalMachine() { tones_->NoSound(); }

void TerminalMachine::Attach(const Screen& screen) {
  screen_ = &screen;
  repaint_ = true;
}

void TerminalMachine::Pump() {
  PendingSignals signals = TakePendingSignals();
  if (signals.stop) stop_ = true;
  if (signals.suspend) console_.Suspend();
  if (signals.resume && !signals.suspend) console_.Retake();
  if (signals.resize) console_.Resize();
  if (signals.suspend || signals.resume || signals.resize) repaint_ = true;
  if (console_.HungUp()) stop_ = true;
  console_.ReadEvents(pending_);
  DecodePending();
}

void TerminalMachine::DecodePending() {
  bool complete = pendingSince_ && steady_clock::now() - *pendingSince_ >= kEscapeDelay;
  size_t at = 0;
  while (at < pending_.size()) {
    std::span<const TerminalEvent> rest(pending_.data() + at, pending_.size() - at);
    DecodedKey decoded = DecodeKey(rest, (flags_ & kNumLock) != 0, complete);
    if (decoded.used == 0) break;
    at += decoded.used;
    complete = false;
    if (decoded.key != 0 && keys_.size() < kKeyBufferSize) keys_.push_back(decoded.key);
  }
  if (at > 0) pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
  if (pending_.empty()) {
    pendingSince_.reset();
  } else if (at > 0 || !pendingSince_) {
    pendingSince_ = steady_clock::now();
  }
}

std::optional<SteadyTime> TerminalMachine::EscapeDeadline() const {
  if (!pendingSince_) return std::nullopt;
  return *pendingSince_ + kEscapeDelay;
}

void TerminalMachine::Present() {
  if (screen_ == nullptr) return;
  if (console_.TooSmall()) {
    if (!enlargeShown_ || repaint_)
      display_.ShowEnlargeRequest(console_.Columns(), console_.Rows());
    enlargeShown_ = true;
    repaint_ = false;
    return;
  }
  if (enlargeShown_) repaint_ = true;
  enlargeShown_ = false;
  CursorPlace cursor = screen_->Cursor();
  bool cursorMoved = cursor.visible != presentedCursor_.visible ||
                     cursor.column != presentedCursor_.column || cursor.row != presentedCursor_.row;
  if (repaint_ || cursorMoved || screen_->Version() != presentedVersion_) {
    display_.Draw(screen_->Compose(), cursor, blinking_, repaint_);
    presentedVersion_ = screen_->Version();
    presentedCursor_ = cursor;
    repaint_ = false;
  }
  if (screen_->Bells() != bellsRung_) {
    bellsRung_ = screen_->Bells();
    display_.Bell();
  }
}

bool TerminalMachine::WaitForInput(std::optional<SteadyTime> until) {
  const size_t keysBefore = keys_.size();
  for (;;) {
    std::optional<SteadyTime> deadline = until;
    if (auto escape = EscapeDeadline())
      deadline = deadline ? std::min(*deadline, *escape) : *escape;
    console_.Wait(deadline, true);
    Pump();
    if (stop_ || keys_.size() != keysBefore) return true;
    if (repaint_) Present();
    if (until && steady_clock::now() >= *until) return false;
  }
}

KeyWord TerminalMachine::PeekKey() {
  Pump();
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

KeyWord TerminalMachine::TakeKey() {
  pace_.Break();
  clockReads_.Activity();
  tones_->QuietUntil(INT64_MAX);
  for (;;) {
    Pump();
    if (stop_) return kEscKey;
    if (KeyReady()) {
      KeyWord key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Present();
    WaitForInput(std::nullopt);
  }
}

void TerminalMachine::SetKeyboardFlags(uint8_t flags) {
  clockReads_.Activity();
  bool numLockChanged = ((flags ^ flags_) & kNumLock) != 0;
  flags_ = flags;
  if (numLockChanged) console_.SetKeypadNumeric((flags & kNumLock) != 0);
}

void TerminalMachine::Delay(int units) {
  clockReads_.Activity();
  const SteadyTime deadline = SteadyTime(
      std::chrono::nanoseconds(pace_.PauseDeadline(MonotonicNs(), units > 0 ? units : 0)));
  Pump();
  Present();
  if (units <= 0 || stop_) return;
  // Only signals cut the sleep short: keys wait in the terminal until the game reads them.
  while (!stop_ && steady_clock::now() < deadline) {
    console_.Wait(deadline, false);
    Pump();
    if (repaint_) Present();
  }
  pace_.PauseEnded(MonotonicNs());
}

int32_t TerminalMachine::ClockSeconds() {
  Pump();
  int32_t seconds = SteadySeconds();
  bool keyCame = false;
  if (clockReads_.Repeats(seconds) && !stop_) {
    Present();
    pace_.Break();
    tones_->QuietUntil((int64_t{seconds} + 1) * 1'000'000'000);
    keyCame = WaitForInput(SteadyTime(std::chrono::seconds(int64_t{seconds} + 1)));
    seconds = SteadySeconds();
  }
  clockReads_.Returns(seconds, keyCame);
  return seconds;
}

TimeOfDay TerminalMachine::TimeOfDayNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
          static_cast<int>(now.tv_nsec / 10000000)};
}

void TerminalMachine::Sound(int hz) {
  clockReads_.Activity();
  tones_->SoundAt(hz, pace_.SwitchStamp(MonotonicNs()));
}

void TerminalMachine::NoSound() {
  clockReads_.Activity();
  tones_->NoSoundAt(pace_.SwitchStamp(MonotonicNs()));
}

void TerminalMachine::SetBlinking(bool on) {
  clockReads_.Activity();
  if (on != blinking_) repaint_ = true;
  blinking_ = on;
}

}  // namespace temiros
