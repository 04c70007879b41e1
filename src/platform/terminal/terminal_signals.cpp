#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/stop_signals.h"

namespace temiros {
namespace {

volatile sig_atomic_t stopArrived = 0;
volatile sig_atomic_t suspendArrived = 0;
volatile sig_atomic_t resumeArrived = 0;
volatile sig_atomic_t resizeArrived = 0;
int wakePipe[2] = {-1, -1};

// Besides the stops and the faults: the terminal's own job control and its size.
constexpr std::array kTerminalSignals = {SIGTSTP, SIGCONT, SIGWINCH};

// What each signal did before the handlers were installed, by its number.
std::array<struct sigaction, NSIG> previous{};
std::vector<int> installed;

// What a fault gives back, prepared while the program runs: a handler may not format or
// allocate.
std::array<char, 256> restoreSequence{};
volatile sig_atomic_t restoreLength = 0;
struct termios restoreModes {};
volatile sig_atomic_t restoreModesSet = 0;

// A stack for the fault handler of its own, so that it runs even when the fault is a stack
// overflow.
alignas(16) std::array<char, 64 * 1024> faultStack{};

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

// Gives the terminal back and ends the program by the signal's default action. Only
// async-signal-safe calls: write, tcsetattr, sigaction, raise.
void RestoreAndRaise(int signal) {
  const int length = restoreLength;
  for (int done = 0; done < length;) {
    const ssize_t n =
        write(STDOUT_FILENO, restoreSequence.data() + done, static_cast<size_t>(length - done));
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<int>(n);
  }
  if (restoreModesSet) tcsetattr(STDIN_FILENO, TCSANOW, &restoreModes);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // Blocked while this handler runs, the signal takes effect as it returns; a fault of the code
  // would come again at once anyway.
  raise(signal);
}

void UseFaultStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t ours{};
  ours.ss_sp = faultStack.data();
  ours.ss_size = faultStack.size();
  sigaltstack(&ours, nullptr);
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
  installed = StopSignals();
  installed.insert(installed.end(), kTerminalSignals.begin(), kTerminalSignals.end());
  for (int s : installed) sigaction(s, &action, &previous[static_cast<size_t>(s)]);

  IgnoreWriteFailureSignals();

  UseFaultStack();
  struct sigaction fault {};
  fault.sa_handler = RestoreAndRaise;
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_ONSTACK;
  for (int s : FaultSignals()) {
    sigaction(s, &fault, &previous[static_cast<size_t>(s)]);
    installed.push_back(s);
  }
}

void RemoveSignalHandlers() {
  for (int s : installed) sigaction(s, &previous[static_cast<size_t>(s)], nullptr);
  installed.clear();
  ClearFaultRestore();
}

void SetFaultRestore(std::string_view sequence, const struct termios* modes) {
  ClearFaultRestore();
  // A sequence cut short could leave the terminal in the middle of one; without it the modes
  // are still put back.
  const size_t length = sequence.size() <= restoreSequence.size() ? sequence.size() : 0;
  std::memcpy(restoreSequence.data(), sequence.data(), length);
  if (modes != nullptr) {
    restoreModes = *modes;
    restoreModesSet = 1;
  }
  restoreLength = static_cast<sig_atomic_t>(length);
}

void ClearFaultRestore() {
  restoreLength = 0;
  restoreModesSet = 0;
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
