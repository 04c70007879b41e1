#include "platform/stop_signals.h"

#include <array>
#include <csignal>

namespace temiros {
namespace {

constexpr std::array kFixedStops = {
    SIGTERM,   SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGIO
    SIGIO,
#elif defined(SIGPOLL)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

}  // namespace

std::vector<int> StopSignals() {
  std::vector<int> signals(kFixedStops.begin(), kFixedStops.end());
#ifdef SIGRTMIN
  // The C library keeps the first few real-time signals for its own threads; SIGRTMIN is the
  // first one left to programs.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
#endif
  return signals;
}

std::span<const int> FaultSignals() { return kFaults; }

void IgnoreWriteFailureSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace temiros
