#include "platform/terminal/terminal_display.h"

#include <curses.h>

#include <climits>
#include <cstdio>
#include <set>
#include <utility>

#include "platform/code_page.h"
#include "platform/terminal/terminal_colours.h"

namespace temiros {
namespace {

wchar_t Printable(char32_t glyph) {
  if (glyph < 0x20 || glyph == 0x7F) return L' ';
  return static_cast<wchar_t>(glyph);
}

}  // namespace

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
  if (everything) {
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
}

void TerminalDisplay::ShowEnlargeRequest(int columns, int rows) {
  cchar_t blank;
  const wchar_t space[] = {L' ', L'\0'};
  setcchar(&blank, space, A_NORMAL, 0, nullptr);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
  char request[64];
  std::snprintf(request, sizeof request, "Please enlarge the terminal to %d x %d.", kScreenColumns,
                kScreenRows);
  char size[64];
  std::snprintf(size, sizeof size, "It is %d x %d now.", columns, rows);
  drawnValid_ = false;
  mvaddnstr(0, 0, request, columns);
  if (rows > 1) mvaddnstr(1, 0, size, columns);
  curs_set(0);
  refresh();
}

void TerminalDisplay::Bell() { beep(); }

}  // namespace temiros
