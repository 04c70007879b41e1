// Every signal whose default action ends the process has exactly one meaning for the program,
// and the program's handlers are what that meaning says.
#include "platform/stop_signals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <string>

namespace temiros {
namespace {

// The signals whose default action does not end the process, or that cannot be caught.
bool EndsNothingOrUncatchable(int s) {
  static const std::set<int> kOthers = {SIGCHLD, SIGCONT, SIGURG,  SIGWINCH, SIGTSTP,
                                        SIGTTIN, SIGTTOU, SIGKILL, SIGSTOP};
  return kOthers.contains(s);
}

std::string Name(int s) {
  const char* name = sigabbrev_np(s);
  return name != nullptr ? name : "RTMIN+" + std::to_string(s - SIGRTMIN);
}

bool IsWriteFailure(int s) { return s == SIGPIPE || s == SIGXFSZ; }

TEST(StopSignalsTest, EverySignalThatWouldEndTheProgramHasExactlyOneMeaning) {
  const std::vector<int> stops = StopSignals();
  const std::span<const int> faults = FaultSignals();
  for (int s = 1; s < NSIG; ++s) {
    // Signals the C library keeps for itself, below SIGRTMIN, are no program's to catch.
    if (s > SIGSYS && s < SIGRTMIN) continue;
    if (EndsNothingOrUncatchable(s)) continue;
    const int meanings = static_cast<int>(std::count(stops.begin(), stops.end(), s)) +
                         static_cast<int>(std::count(faults.begin(), faults.end(), s)) +
                         (IsWriteFailure(s) ? 1 : 0);
    EXPECT_EQ(meanings, 1) << "signal " << s << " (" << Name(s) << ")";
  }
  for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGRTMIN, SIGRTMAX}) {
    EXPECT_NE(std::find(stops.begin(), stops.end(), s), stops.end()) << Name(s);
  }
  for (int s : {SIGSEGV, SIGABRT, SIGTRAP, SIGSYS}) {
    EXPECT_NE(std::find(faults.begin(), faults.end(), s), faults.end()) << Name(s);
  }
}

TEST(StopSignalsTest, AWriteToAPipeWithoutReaderFailsInsteadOfEndingTheProgram) {
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  IgnoreWriteFailureSignals();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  errno = 0;
  EXPECT_EQ(write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace temiros
