// What the program makes of each signal whose default action would end it, on a POSIX system.
//
// Each such signal is one of three kinds:
// - A stop from outside: someone or something outside the program wants it to end (kill, a
//   hang-up, a timer or a profiler set on the process, the soft CPU limit, a failing power
//   supply). The game ends as after a confirmed Esc and its results line is saved. SIGTERM,
//   SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO (SIGPOLL),
//   SIGPWR, SIGSTKFLT, SIGXCPU and the real-time signals.
// - A fault of the program itself: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS.
//   Nothing the game holds can be trusted any more; the terminal is given back and the signal
//   raised again with its default action, so the core dump and the exit status tell the fault.
// - The failure of a write of the program's own: SIGPIPE (a reader that went away) and SIGXFSZ
//   (the file size limit). They are ignored, so the write fails instead (EPIPE, EFBIG) and the
//   failure is handled where it happened: a results line that could not be written is reported
//   whole, a lost connection to the X server ends the game as a lost display. A stop there
//   would end an experiment for a side file that hit its limit.
//
// SIGKILL and SIGSTOP cannot be caught; the signals that stop the process (SIGTSTP, SIGTTIN,
// SIGTTOU) or are ignored by default (SIGCHLD, SIGURG, SIGWINCH, SIGCONT) end nothing.
#pragma once

#include <span>
#include <vector>

namespace temiros {

// Every signal that is a stop from outside (the real-time ones are known only at run time).
std::vector<int> StopSignals();

// Every signal of a fault.
std::span<const int> FaultSignals();

// Ignores the signals of a failed write.
void IgnoreWriteFailureSignals();

}  // namespace temiros
