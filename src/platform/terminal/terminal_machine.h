// The machine on a terminal: ncurses for the screen and the keyboard, the audio device for the
// tone generator, the system clocks for time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/machine_core.h"
#include "platform/screen.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_input.h"

namespace temiros {

class ToneOutput;

class TerminalMachine final : public MachineCore {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none.
  TerminalMachine();
  // Gives the terminal back exactly as it was.
  ~TerminalMachine() override;

  uint8_t KeyboardFlags() override { return flags_; }

 private:
  int64_t NowNs() override;
  // Takes in what arrived: signals first, then the input, decoded into the key buffer.
  void TakeIn() override;
  // Sleeps until the deadline, a signal or (forInput) input, or until an unfinished escape
  // sequence is taken to be complete; presents the screen again if the terminal asked for it.
  void WaitFor(int64_t deadlineNs, bool forInput) override;
  // Presents the screen if anything changed since the last time.
  void Present() override;
  void SoundAt(int hz, int64_t atNs) override;
  void NoSoundAt(int64_t atNs) override;
  void SoundBetween(int hz, int64_t onNs, int64_t offNs) override;
  void QuietUntil(int64_t untilNs) override;
  void ApplyKeyboardFlags(uint8_t flags) override;
  void Attached() override { repaint_ = true; }
  bool KeysHeldBack() const override { return console_.TooSmall(); }

  void DecodePending();
  std::optional<SteadyTime> EscapeDeadline() const;

  TerminalConsole console_;
  TerminalDisplay display_;
  std::unique_ptr<ToneOutput> tones_;

  std::vector<TerminalEvent> pending_;      // input not decoded yet
  std::optional<SteadyTime> pendingSince_;  // when an unfinished escape sequence was first seen

  uint8_t flags_ = 0;    // the keyboard toggle byte
  bool repaint_ = true;  // the terminal's contents are unknown
  bool enlargeShown_ = false;
  uint64_t presentedVersion_ = 0;
  CursorPlace presentedCursor_;
  bool presentedBlinking_ = true;
  uint64_t bellsRung_ = 0;
};

}  // namespace temiros
