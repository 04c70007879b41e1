// Signals the terminal machine listens to.
//
// The handlers of the signals from outside only note what arrived and wake the machine's waits
// through a pipe; the machine acts on them at its next wait. They are installed before ncurses
// starts, so ncurses keeps its hands off these signals.
//
// Which signals are stops from outside and which are faults is said in platform/stop_signals.h.
// The signals of a fault end the program: their handler gives the terminal back as far as it safely
// can in a handler (it writes a prepared sequence that leaves the alternate screen and shows the
// cursor, and puts the saved terminal modes back), then raises the signal again with its default
// action, so the core dump and the exit status are those of the fault.
#pragma once

#include <termios.h>

#include <string_view>

namespace temiros {

struct PendingSignals {
  bool stop = false;     // one of StopSignals()
  bool suspend = false;  // SIGTSTP
  bool resume = false;   // SIGCONT
  bool resize = false;   // SIGWINCH
};

// Installs the handlers (and opens the wake-up pipe); Remove puts the previous ones back.
void InstallSignalHandlers();
void RemoveSignalHandlers();

// What the fault handler writes to the terminal and the modes it puts back (none when modes is
// null); ClearFaultRestore leaves the terminal alone again, once it has been given back.
void SetFaultRestore(std::string_view sequence, const struct termios* modes);
void ClearFaultRestore();

// The read end of the wake-up pipe: readable once a signal has arrived.
int SignalWakeDescriptor();

// What arrived since the last call; empties the pipe.
PendingSignals TakePendingSignals();

// Stops the process the way SIGTSTP would have without our handler; returns once it continues.
void StopProcess();

}  // namespace temiros
