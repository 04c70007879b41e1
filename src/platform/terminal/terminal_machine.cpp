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
constexpr std::chrono::milliseconds kLongestYield{10};
constexpr std::chrono::microseconds kDelayChaining{500};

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

void TerminalMachine::Yield() {
  SteadyTime now = steady_clock::now();
  auto sinceEpoch = now.time_since_epoch();
  SteadyTime nextSecond(
      std::chrono::ceil<std::chrono::seconds>(sinceEpoch + std::chrono::nanoseconds(1)));
  SteadyTime deadline = std::min(now + kLongestYield, nextSecond);
  if (auto escape = EscapeDeadline()) deadline = std::min(deadline, *escape);
  console_.Wait(deadline, true);
  Pump();
}

KeyWord TerminalMachine::PeekKey() {
  Pump();
  if (stop_) return kEscKey;
  if (KeyReady()) return keys_.front();
  Present();
  Yield();
  if (stop_) return kEscKey;
  return KeyReady() ? keys_.front() : 0;
}

KeyWord TerminalMachine::TakeKey() {
  for (;;) {
    Pump();
    if (stop_) return kEscKey;
    if (KeyReady()) {
      KeyWord key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Present();
    console_.Wait(EscapeDeadline(), true);
  }
}

void TerminalMachine::SetKeyboardFlags(uint8_t flags) {
  bool numLockChanged = ((flags ^ flags_) & kNumLock) != 0;
  flags_ = flags;
  if (numLockChanged) console_.SetKeypadNumeric((flags & kNumLock) != 0);
}

void TerminalMachine::Delay(int units) {
  // The deadline counts from the call, so presenting is part of the pause. A pause that follows
  // another at once continues from its deadline: the sleeps' wake-up lateness does not add up
  // over an animation of many short pauses.
  SteadyTime now = steady_clock::now();
  SteadyTime start = now;
  if (lastDelayEnd_ && now >= *lastDelayEnd_ && now - *lastDelayEnd_ < kDelayChaining) {
    start = *lastDelayEnd_;
  }
  Pump();
  Present();
  if (units <= 0 || stop_) return;
  SteadyTime deadline = start + std::chrono::milliseconds(units);
  // Only signals cut the sleep short: keys wait in the terminal until the game reads them.
  while (!stop_ && steady_clock::now() < deadline) {
    console_.Wait(deadline, false);
    Pump();
    if (repaint_) Present();
  }
  lastDelayEnd_ = deadline;
}

int32_t TerminalMachine::ClockSeconds() {
  auto read = [] {
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(steady_clock::now().time_since_epoch())
            .count());
  };
  int32_t seconds = read();
  if (seconds == lastClockRead_ && !stop_) {
    Present();
    Yield();
    seconds = read();
  }
  lastClockRead_ = seconds;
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

void TerminalMachine::Sound(int hz) { tones_->Sound(hz); }

void TerminalMachine::NoSound() { tones_->NoSound(); }

void TerminalMachine::SetBlinking(bool on) {
  if (on != blinking_) repaint_ = true;
  blinking_ = on;
}

}  // namespace temiros
