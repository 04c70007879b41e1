#include "platform/terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/terminal/terminal_signals.h"

// Last: the terminal description header defines a macro for every capability name.
#include <term.h>

namespace temiros {
namespace {

// Screen glyphs and typed Cyrillic letters travel as UTF-8. A locale that does not say so is
// taken as the usual case of a UTF-8 terminal in a bare environment.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string capabilityText;

int AppendToCapability(int c) {
  capabilityText.push_back(static_cast<char>(c));
  return c;
}

// Writes a control sequence to the terminal at once, after everything ncurses has queued.
void SendNow(const std::string& sequence) {
  doupdate();
  std::fflush(stdout);
  size_t done = 0;
  while (done < sequence.size()) {
    ssize_t n = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - done);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) done += static_cast<size_t>(n);
  }
}

// A string capability of the terminal description, padding resolved; empty if it has none.
std::string Capability(const char* name) {
  char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return {};
  capabilityText.clear();
  tputs(sequence, 1, AppendToCapability);
  return capabilityText;
}

constexpr const char* kNumericKeypad = "\033>";

bool HasCapability(const char* name) {
  char* sequence = tigetstr(name);
  return sequence != nullptr && sequence != reinterpret_cast<char*>(-1);
}

constexpr int kFewestColours = 8;

// Refuses a terminal that cannot show the game before anything is sent to it: the pieces are
// told apart by their colours alone and every screen is drawn by cursor addressing, so without
// either the subject would play something else than the game, and the data would be invalid.
void RequireAddressingAndColours() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    throw std::runtime_error("cannot use this terminal: its type is unknown to ncurses");
  }
  const bool addressing = HasCapability("cup");
  const bool colourSetting = (HasCapability("setaf") && HasCapability("setab")) ||
                             (HasCapability("setf") && HasCapability("setb"));
  const int colours = colourSetting ? std::max(tigetnum("colors"), 0) : 0;
  del_curterm(cur_term);
  if (addressing && colours >= kFewestColours) return;

  std::string lacks;
  if (!addressing) lacks = "no cursor addressing";
  if (colours < kFewestColours) {
    if (!lacks.empty()) lacks += " and ";
    lacks += colours == 0 ? "no colours" : "only " + std::to_string(colours) + " colours";
  }
  const char* type = std::getenv("TERM");
  throw std::runtime_error("cannot use this terminal (TERM=" + std::string(type ? type : "") +
                           "): it has " + lacks + "; the game needs " +
                           std::to_string(kFewestColours) +
                           " or more colours and cursor addressing");
}

// What the fault handler sends to give the terminal back: plain colours, the cursor shown, the
// keypad as it was, and the screen as it was before the alternate one.
std::string FaultRestoreSequence() {
  return Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup");
}

}  // namespace

TerminalConsole::TerminalConsole() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("no terminal: standard input and output must be a terminal");
  }
  RequireAddressingAndColours();
  modesSaved_ = tcgetattr(STDIN_FILENO, &savedModes_) == 0;
  UseUtf8Locale();
  // Our handlers go first, so ncurses installs none of its own.
  InstallSignalHandlers();
  // Keys with modifiers then arrive as their escape sequences, which the decoder knows.
  use_extended_names(FALSE);
  // The size is the terminal's own, whatever LINES and COLUMNS may say.
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RemoveSignalHandlers();
    throw std::runtime_error("cannot use this terminal: its type is unknown to ncurses");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(static_cast<int>(kEscapeDelay.count()));
  curs_set(0);
  if (has_colors()) {
    start_color();
    // Pair 0 is then the terminal's own colours, which ncurses goes back to after every update
    // with a plain reset instead of setting white on black again; every cell of the game is
    // drawn with a pair of its own.
    use_default_colors();
    colours_ = COLORS;
  }
  SetFaultRestore(FaultRestoreSequence(), modesSaved_ ? &savedModes_ : nullptr);
}

TerminalConsole::~TerminalConsole() {
  // The display keeps its colours between updates: plain ones go back with the terminal.
  SendNow(Capability("sgr0"));
  endwin();
  delscreen(screen_);
  if (modesSaved_) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes_);
  RemoveSignalHandlers();
}

int TerminalConsole::Columns() const { return COLS; }
int TerminalConsole::Rows() const { return LINES; }
bool TerminalConsole::TooSmall() const { return COLS < kScreenColumns || LINES < kScreenRows; }

void TerminalConsole::ReadEvents(std::vector<TerminalEvent>& events) {
  // Bounded, so a flood of input cannot hold the program here.
  for (int i = 0; i < 256; ++i) {
    wint_t value = 0;
    int kind = get_wch(&value);
    if (kind == ERR) return;
    events.push_back({kind == KEY_CODE_YES, static_cast<uint32_t>(value)});
  }
}

bool TerminalConsole::Wait(std::optional<SteadyTime> deadline, bool watchInput) {
  // pselect rather than ppoll: a time-scaling tool (faketime) scales pselect's timeout with
  // the clock it fakes, so every wait keeps its proportion to the clock readings.
  fd_set readable;
  FD_ZERO(&readable);
  int highest = -1;
  const int wake = SignalWakeDescriptor();
  if (wake >= 0) {
    FD_SET(wake, &readable);
    highest = wake;
  }
  const bool input = watchInput && !hungUp_;
  if (input) {
    FD_SET(STDIN_FILENO, &readable);
    highest = std::max(highest, STDIN_FILENO);
  }
  timespec limit{};
  timespec* timeout = nullptr;
  if (deadline) {
    auto left = *deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return false;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    limit.tv_sec = static_cast<time_t>(ns / 1000000000);
    limit.tv_nsec = static_cast<long>(ns % 1000000000);
    timeout = &limit;
  }
  if (pselect(highest + 1, &readable, nullptr, nullptr, timeout, nullptr) <= 0) return false;
  if (input && FD_ISSET(STDIN_FILENO, &readable)) {
    // A hang-up also reads as readable; poll tells it apart without waiting.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
  }
  return true;
}

void TerminalConsole::SetKeypadNumeric(bool numeric) {
  keypadNumeric_ = numeric;
  // ncurses has sent its keypad-transmit string, which also selects the application keypad on
  // xterm and its kin; numeric mode goes after it, and sending that string again undoes it.
  SendNow(numeric ? kNumericKeypad : Capability("smkx"));
}

void TerminalConsole::Suspend() {
  SendNow(Capability("sgr0"));
  endwin();
  StopProcess();
  Retake();
}

void TerminalConsole::Retake() {
  // The first update after endwin restores ncurses' modes, the alternate screen and the
  // keypad-transmit string; numeric mode has to follow it.
  reset_prog_mode();
  SendNow(Capability("smkx") + (keypadNumeric_ ? kNumericKeypad : ""));
  Resize();
}

void TerminalConsole::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
}

}  // namespace temiros
