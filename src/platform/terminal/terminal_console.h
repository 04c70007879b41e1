// The terminal itself: taking it over, giving it back, its size, its input and its waits.
//
// Taking over means raw mode without echo (Ctrl+C is a key like any other), the keypad keys
// decoded, a short escape delay, no cursor and the alternate screen. Giving back restores the
// modes, the keypad, the cursor and the screen contents exactly as they were.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/terminal/terminal_input.h"

struct screen;

namespace temiros {

using SteadyTime = std::chrono::steady_clock::time_point;

// How long an Esc waits for the rest of an escape sequence.
inline constexpr std::chrono::milliseconds kEscapeDelay{25};

class TerminalConsole {
 public:
  // Takes over the terminal on standard input and output; throws std::runtime_error when there
  // is none.
  TerminalConsole();
  ~TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  int Columns() const;
  int Rows() const;
  int Colours() const { return colours_; }
  bool TooSmall() const;
  // Standard input has hung up: nothing more will come.
  bool HungUp() const { return hungUp_; }

  // Appends everything ncurses has to give right now.
  void ReadEvents(std::vector<TerminalEvent>& events);
  // Sleeps until a signal arrives, input arrives (when watchInput) or the deadline passes;
  // true when something arrived.
  bool Wait(std::optional<SteadyTime> deadline, bool watchInput);

  // The keypad sends digits (numeric mode) or its application codes.
  void SetKeypadNumeric(bool numeric);
  // Gives the terminal back, stops the process and takes the terminal again once continued.
  void Suspend();
  // Takes the terminal again after the process was stopped and continued from outside.
  void Retake();
  // Follows a change of the terminal's size.
  void Resize();

 private:
  struct termios savedModes_ {};
  bool modesSaved_ = false;
  struct screen* screen_ = nullptr;
  int colours_ = 0;
  bool keypadNumeric_ = false;
  bool hungUp_ = false;
};

}  // namespace temiros
