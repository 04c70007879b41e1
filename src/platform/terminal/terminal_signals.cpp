#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace temiros {
namespace {

volatile sig_atomic_t stopArrived = 0;
volatile sig_atomic_t suspendArrived = 0;
volatile sig_atomic_t resumeArrived = 0;
volatile sig_atomic_t resizeArrived = 0;
int wakePipe[2] = {-1, -1};

constexpr std::array<int, 6> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, kSignals.size()> previous{};

void Note(int signal) {
  int savedErrno = errno;
  switch (signal) {
    case SIGTSTP:
      suspendArrived = 1;
      break;
    case SIGCONT:
      resumeArrived = 1;
      break;
    case SIGWINCH:
      resizeArrived = 1;
      break;
    default:
      stopArrived = 1;
      break;
  }
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

bool TakeFlag(volatile sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wakePipe[0] = wakePipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int SignalWakeDescriptor() { return wakePipe[0]; }

PendingSignals TakePendingSignals() {
  std::array<char, 64> drain{};
  while (wakePipe[0] >= 0 && read(wakePipe[0], drain.data(), drain.size()) > 0) {
  }
  PendingSignals pending;
  pending.stop = stopArrived != 0;  // a stop stays noted for good
  pending.suspend = TakeFlag(suspendArrived);
  pending.resume = TakeFlag(resumeArrived);
  pending.resize = TakeFlag(resizeArrived);
  return pending;
}

void StopProcess() {
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace temiros
