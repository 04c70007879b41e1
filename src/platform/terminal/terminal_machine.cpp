/*
 * Drives a terminal as the machine's screen, keyboard and speaker. Each wait ends in TakeIn, which
 * acts on the noted signals, then reads console events into pending_ for DecodePending to turn
 * into key words. Present compares the attached screen with what it last drew and draws only on a
 * difference. The signal handling, the size check and the blink setting share repaint_, which
 * forces a draw even when the screen's version and cursor are unchanged.
 */
#include "platform/terminal/terminal_machine.h"

#include <algorithm>
#include <chrono>

#include "platform/audio/tone_output.h"
#include "platform/terminal/terminal_signals.h"

namespace temiros {
namespace {

using std::chrono::steady_clock;

}  // namespace

// console_ is declared before display_, so it is already constructed when its colours are read
// here.
TerminalMachine::TerminalMachine() : display_(console_.Colours()), tones_(OpenToneOutput()) {}

TerminalMachine::~TerminalMachine() { tones_->NoSound(); }

int64_t TerminalMachine::NowNs() { return MonotonicNs(); }

void TerminalMachine::TakeIn() {
  PendingSignals signals = TakePendingSignals();
  if (signals.stop) RequestStop();
  if (signals.suspend) console_.Suspend();
  if (signals.resume && !signals.suspend) console_.Retake();
  if (signals.resize) console_.Resize();
  if (signals.suspend || signals.resume || signals.resize) repaint_ = true;
  if (console_.HungUp()) RequestStop();
  console_.ReadEvents(pending_);
  DecodePending();
}

void TerminalMachine::DecodePending() {
  bool complete = pendingSince_ && steady_clock::now() - *pendingSince_ >= kEscapeDelay;
  size_t at = 0;
  while (at < pending_.size()) {
    std::span<const TerminalEvent> rest(pending_.data() + at, pending_.size() - at);
    DecodedKey decoded = DecodeKey(rest, (flags_ & kNumLock) != 0, complete);
    // An unfinished sequence stays in pending_ until more events arrive or the delay runs out.
    if (decoded.used == 0) break;
    at += decoded.used;
    // The elapsed delay counts only for the sequence at the front; anything behind it gets a fresh
    // one.
    complete = false;
    if (decoded.key != 0) PushKey(decoded.key);
  }
  if (at > 0) pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
  if (pending_.empty()) {
    pendingSince_.reset();
  } else if (at > 0 || !pendingSince_) {
    // A sequence that merely grows keeps its first time, so slow input cannot postpone the
    // deadline.
    pendingSince_ = steady_clock::now();
  }
}

std::optional<SteadyTime> TerminalMachine::EscapeDeadline() const {
  if (!pendingSince_) return std::nullopt;
  return *pendingSince_ + kEscapeDelay;
}

void TerminalMachine::Present() {
  const Screen* screen = AttachedScreen();
  if (screen == nullptr) return;
  if (console_.TooSmall()) {
    if (!enlargeShown_ || repaint_)
      display_.ShowEnlargeRequest(console_.Columns(), console_.Rows());
    enlargeShown_ = true;
    repaint_ = false;
    return;
  }
  // The enlarge request replaced the picture, so the unchanged screen must be drawn again.
  if (enlargeShown_) repaint_ = true;
  enlargeShown_ = false;
  // The blinking attribute changes how every blinking cell is drawn.
  if (Blinking() != presentedBlinking_) repaint_ = true;
  CursorPlace cursor = screen->Cursor();
  bool cursorMoved = cursor.visible != presentedCursor_.visible ||
                     cursor.column != presentedCursor_.column || cursor.row != presentedCursor_.row;
  if (repaint_ || cursorMoved || screen->Version() != presentedVersion_) {
    display_.Draw(screen->Compose(), cursor, Blinking(), repaint_);
    presentedVersion_ = screen->Version();
    presentedCursor_ = cursor;
    presentedBlinking_ = Blinking();
    repaint_ = false;
  }
  // Bells are counted: three since the last call give one ring here.
  if (screen->Bells() != bellsRung_) {
    bellsRung_ = screen->Bells();
    display_.Bell();
  }
}

void TerminalMachine::WaitFor(int64_t deadlineNs, bool forInput) {
  std::optional<SteadyTime> deadline;
  if (deadlineNs != kNoDeadline) deadline = SteadyTime(std::chrono::nanoseconds(deadlineNs));
  // Input waits in the terminal during a pause: only signals cut that sleep short.
  if (forInput) {
    // The earlier deadline wins, so a lone Esc is decoded even when the caller set no deadline.
    if (auto escape = EscapeDeadline())
      deadline = deadline ? std::min(*deadline, *escape) : *escape;
  }
  console_.Wait(deadline, forInput);
  TakeIn();
  // Ordinary screen changes are left for the next Present call.
  if (repaint_) Present();
}

void TerminalMachine::ApplyKeyboardFlags(uint8_t flags) {
  // XOR leaves the bits that differ, so the console hears only of a Num Lock change.
  bool numLockChanged = ((flags ^ flags_) & kNumLock) != 0;
  flags_ = flags;
  if (numLockChanged) console_.SetKeypadNumeric((flags & kNumLock) != 0);
}

void TerminalMachine::SoundAt(int hz, int64_t atNs) { tones_->SoundAt(hz, atNs); }

void TerminalMachine::NoSoundAt(int64_t atNs) { tones_->NoSoundAt(atNs); }

void TerminalMachine::SoundBetween(int hz, int64_t onNs, int64_t offNs) {
  tones_->SoundBetween(hz, onNs, offNs);
}

void TerminalMachine::QuietUntil(int64_t untilNs) { tones_->QuietUntil(untilNs); }

}  // namespace temiros
