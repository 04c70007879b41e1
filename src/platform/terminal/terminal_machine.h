// The machine on a terminal: ncurses for the screen and the keyboard, the audio device for the
// tone generator, the system clocks for time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock_reads.h"
#include "platform/machine.h"
#include "platform/pace_clock.h"
#include "platform/screen.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_input.h"

namespace temiros {

class ToneOutput;

class TerminalMachine final : public Machine {
 public:
  // Takes over the terminal; throws std::runtime_error when there is none.
  TerminalMachine();
  // Gives the terminal back exactly as it was.
  ~TerminalMachine() override;

  void Attach(const Screen& screen) override;
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  uint8_t KeyboardFlags() override { return flags_; }
  void SetKeyboardFlags(uint8_t flags) override;
  void Delay(int units) override;
  int32_t ClockSeconds() override;
  TimeOfDay TimeOfDayNow() override;
  void Sound(int hz) override;
  void NoSound() override;
  void SetBlinking(bool on) override;
  bool StopRequested() const override { return stop_; }

 private:
  // Takes in what arrived: signals first, then the input, decoded into the key buffer.
  void Pump();
  void DecodePending();
  // Presents the screen if anything changed since the last time.
  void Present();
  // Sleeps until a key or a stop arrives (true), or until `until` (false); presents the
  // screen again if the terminal asked for it meanwhile.
  bool WaitForInput(std::optional<SteadyTime> until);
  std::optional<SteadyTime> EscapeDeadline() const;
  bool KeyReady() const { return !keys_.empty() && !console_.TooSmall(); }

  TerminalConsole console_;
  TerminalDisplay display_;
  std::unique_ptr<ToneOutput> tones_;
  const Screen* screen_ = nullptr;

  std::vector<TerminalEvent> pending_;      // input not decoded yet
  std::optional<SteadyTime> pendingSince_;  // when an unfinished escape sequence was first seen
  std::deque<KeyWord> keys_;                // the keyboard buffer

  uint8_t flags_ = 0;  // the keyboard toggle byte
  bool blinking_ = true;
  bool stop_ = false;
  bool repaint_ = true;  // the terminal's contents are unknown
  bool enlargeShown_ = false;
  uint64_t presentedVersion_ = 0;
  CursorPlace presentedCursor_;
  uint64_t bellsRung_ = 0;
  ClockReads clockReads_;
  PaceClock pace_;
};

}  // namespace temiros
