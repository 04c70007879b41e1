// Signals the terminal machine listens to.
//
// The handlers only note what arrived and wake the machine's waits through a pipe; the machine
// acts on them at its next wait. They are installed before ncurses starts, so ncurses keeps its
// hands off these signals.
#pragma once

namespace temiros {

struct PendingSignals {
  bool stop = false;     // SIGTERM, SIGHUP, SIGINT
  bool suspend = false;  // SIGTSTP
  bool resume = false;   // SIGCONT
  bool resize = false;   // SIGWINCH
};

// Installs the handlers (and opens the wake-up pipe); Remove puts the previous ones back.
void InstallSignalHandlers();
void RemoveSignalHandlers();

// The read end of the wake-up pipe: readable once a signal has arrived.
int SignalWakeDescriptor();

// What arrived since the last call; empties the pipe.
PendingSignals TakePendingSignals();

// Stops the process the way SIGTSTP would have without our handler; returns once it continues.
void StopProcess();

}  // namespace temiros
