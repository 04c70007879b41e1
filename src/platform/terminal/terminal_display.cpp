#include "platform/terminal/terminal_display.h"

#include <curses.h>

#include <climits>
#include <cstdio>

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

void TerminalDisplay::Draw(const ScreenCells& cells, const CursorPlace& cursor, bool blinking,
                           bool everything) {
  if (everything) {
    // Everything outside the 80 x 25 cells is black.
    TerminalColours black = MapColours(0x00, blinking, terminalColours_);
    int pair = PairOf(black.foreground, black.background);
    cchar_t blank;
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 0, &pair);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = cells[static_cast<size_t>(row * kScreenColumns + column)];
      TerminalColours colours = MapColours(cell.attr, blinking, terminalColours_);
      int pair = PairOf(colours.foreground, colours.background);
      attr_t attributes = A_NORMAL;
      if (colours.bold) attributes |= A_BOLD;
      if (colours.reverse) attributes |= A_REVERSE;
      const wchar_t glyph[] = {Printable(GlyphOf(cell.ch)), L'\0'};
      cchar_t drawn;
      setcchar(&drawn, glyph, attributes, 0, &pair);
      // The bottom-right cell reports an error (the cursor cannot move past it) but is drawn.
      mvadd_wch(row, column, &drawn);
    }
  }
  if (cursor.visible && cursor.column >= 0 && cursor.column < kScreenColumns && cursor.row >= 0 &&
      cursor.row < kScreenRows) {
    move(cursor.row, cursor.column);
    curs_set(1);
  } else {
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
  mvaddnstr(0, 0, request, columns);
  if (rows > 1) mvaddnstr(1, 0, size, columns);
  curs_set(0);
  refresh();
}

void TerminalDisplay::Bell() { beep(); }

}  // namespace temiros
