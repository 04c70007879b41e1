#include "platform/terminal/terminal_display.h"

#include <curses.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "platform/code_page.h"
#include "platform/terminal/terminal_colours.h"

// Last: the terminal description header defines a macro for every capability name.
#include <term.h>

namespace temiros {
namespace {

wchar_t Printable(char32_t glyph) {
  if (glyph < 0x20 || glyph == 0x7F) return L' ';
  return static_cast<wchar_t>(glyph);
}

std::string resolved;

int AppendToResolved(int c) {
  resolved.push_back(static_cast<char>(c));
  return c;
}

// A sequence of the terminal description with its padding resolved; empty if it has none.
std::string Resolved(const char* sequence) {
  resolved.clear();
  if (sequence != nullptr && sequence != reinterpret_cast<const char*>(-1)) {
    tputs(sequence, 1, AppendToResolved);
  }
  return resolved;
}

char* Sequence(const char* name) {
  char* sequence = tigetstr(name);
  return sequence == reinterpret_cast<char*>(-1) ? nullptr : sequence;
}

// Writes to the terminal after everything ncurses has queued.
void Send(const std::string& bytes) {
  doupdate();
  std::fflush(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) done += static_cast<size_t>(n);
  }
}

}  // namespace

bool TerminalDisplay::WriterUsable() {
  if (terminalColours_ < 8) return false;
  if (!codesMade_) {
    codesMade_ = true;
    char* move = Sequence("cup");
    char* foreground = Sequence("setaf");
    char* background = Sequence("setab");
    codes_.plain = Resolved(Sequence("sgr0"));
    codes_.bold = Resolved(Sequence("bold"));
    codes_.reverse = Resolved(Sequence("rev"));
    codesComplete_ = move && foreground && background && !codes_.plain.empty() &&
                     (terminalColours_ >= 16 || !codes_.bold.empty());
    if (!codesComplete_) return false;
    codes_.moves.resize(kScreenColumns * kScreenRows);
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        codes_.moves[static_cast<size_t>(row * kScreenColumns + column)] =
            Resolved(tiparm(move, row, column));
      }
    }
    for (int colour = 0; colour < std::min(terminalColours_, 256); ++colour) {
      codes_.foregrounds[static_cast<size_t>(colour)] = Resolved(tiparm(foreground, colour));
      codes_.backgrounds[static_cast<size_t>(colour)] = Resolved(tiparm(background, colour));
    }
  }
  if (!codesComplete_) return false;
  // Writing the bottom-right cell scrolls a terminal of exactly 80 x 25 that wraps at once
  // after the last column; ncurses knows how to draw it there.
  const bool lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0 &&
                               COLS == kScreenColumns && LINES == kScreenRows;
  return !lastCellScrolls;
}

void TerminalDisplay::HandBackToNcurses() {
  if (!written_) return;
  Send(codes_.plain);
  clearok(curscr, TRUE);
  written_ = false;
  drawnValid_ = false;
}

void TerminalDisplay::WriteChanges(const ScreenCells& cells, const CursorPlace& cursor) {
  const bool cursorShown = cursor.visible && cursor.column >= 0 && cursor.column < kScreenColumns &&
                           cursor.row >= 0 && cursor.row < kScreenRows;
  // ncurses must not move the cursor when it reads a key, nor draw anything.
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  if (!cursorShown) curs_set(0);
  std::string bytes;
  temiros::WriteChanges(drawn_, cells, colours_, codes_, state_, bytes);
  if (cursorShown) {
    WriteCursorPlace(cursor.row * kScreenColumns + cursor.column, codes_, state_, bytes);
  }
  Send(bytes);
  if (cursorShown) {
    curs_set(1);
    doupdate();
  }
  drawn_ = cells;
  written_ = true;
}

int TerminalDisplay::PairOf(int foreground, int background) {
  if (terminalColours_ < 8) return 0;
  int pair = alloc_pair(foreground, background);
  return pair < 0 ? 0 : pair;
}

void TerminalDisplay::MakeLooks(bool blinking) {
  std::set<std::pair<int, int>> colourPairs;
  for (int attr = 0; attr < 256; ++attr) {
    TerminalColours colours = MapColours(static_cast<uint8_t>(attr), blinking, terminalColours_);
    colourPairs.insert({colours.foreground, colours.background});
  }
  // Pair 0 is the terminal's own default colours; the rest must hold every combination.
  pairsShort_ = terminalColours_ >= 8 && static_cast<int>(colourPairs.size()) > COLOR_PAIRS - 1;
  for (int attr = 0; attr < 256; ++attr) {
    TerminalColours colours = MapColours(static_cast<uint8_t>(attr), blinking, terminalColours_);
    Look& look = looks_[static_cast<size_t>(attr)];
    look.pair = pairsShort_ ? 0 : PairOf(colours.foreground, colours.background);
    look.attributes = A_NORMAL;
    if (colours.bold) look.attributes |= A_BOLD;
    if (colours.reverse) look.attributes |= A_REVERSE;
    colours_[static_cast<size_t>(attr)] = colours;
  }
  looksMade_ = true;
  looksBlinking_ = blinking;
}

TerminalDisplay::Look TerminalDisplay::LookOf(uint8_t attr) {
  Look look = looks_[attr];
  if (pairsShort_) {
    TerminalColours colours = MapColours(attr, looksBlinking_, terminalColours_);
    look.pair = PairOf(colours.foreground, colours.background);
  }
  return look;
}

void TerminalDisplay::Draw(const ScreenCells& cells, const CursorPlace& cursor, bool blinking,
                           bool everything) {
  if (!looksMade_ || blinking != looksBlinking_) {
    MakeLooks(blinking);
    everything = true;
  }
  if (!everything && drawnValid_ && WriterUsable()) {
    WriteChanges(cells, cursor);
    return;
  }
  HandBackToNcurses();
  if (everything || !drawnValid_) {
    // Everything outside the 80 x 25 cells is black.
    int pair = LookOf(0x00).pair;
    cchar_t blank;
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 0, &pair);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
    drawnValid_ = false;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& cell = cells[i];
    if (drawnValid_ && cell == drawn_[i]) continue;
    Look look = LookOf(cell.attr);
    const wchar_t glyph[] = {Printable(GlyphOf(cell.ch)), L'\0'};
    cchar_t drawn;
    setcchar(&drawn, glyph, look.attributes, 0, &look.pair);
    // The bottom-right cell reports an error (the cursor cannot move past it) but is drawn.
    mvadd_wch(static_cast<int>(i) / kScreenColumns, static_cast<int>(i) % kScreenColumns, &drawn);
  }
  drawn_ = cells;
  drawnValid_ = true;
  if (cursor.visible && cursor.column >= 0 && cursor.column < kScreenColumns && cursor.row >= 0 &&
      cursor.row < kScreenRows) {
    leaveok(stdscr, FALSE);
    move(cursor.row, cursor.column);
    curs_set(1);
  } else {
    // A hidden cursor need not be brought back anywhere after an update.
    leaveok(stdscr, TRUE);
    curs_set(0);
  }
  refresh();
  // ncurses ends its updates in plain colours; where it left the cursor is its own affair.
  state_ = TerminalState{true, kPlainLook, false, 0};
}

void TerminalDisplay::ShowEnlargeRequest(int width, int height) {
  HandBackToNcurses();
  cchar_t blank;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, 0, nullptr);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
  char request[64];
  std::snprintf(request, sizeof request, "Please enlarge the terminal to %d x %d.", kScreenColumns,
                kScreenRows);
  char size[64];
  std::snprintf(size, sizeof size, "It is %d x %d now.", width, height);
  drawnValid_ = false;
  mvaddnstr(0, 0, request, width);
  if (height > 1) mvaddnstr(1, 0, size, width);
  curs_set(0);
  refresh();
}

void TerminalDisplay::Bell() { beep(); }

}  // namespace temiros
