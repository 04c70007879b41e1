/* Baseline: a plain ncurses program that shows a recorded sequence of screens, each drawn whole
 * with one colour pair per foreground and background and presented with one refresh().
 *
 *   replay SCREENS
 *
 * SCREENS holds, per screen, a line "screen VISIBLE ROW COLUMN" (the cursor) and then 25 lines
 * of 80 cells, each cell "CODEPOINT,FOREGROUND,BACKGROUND,FLAGS": the glyph, the terminal
 * colour numbers (-1 the terminal's default) and bit 0 bold, bit 1 reverse. The first screen is
 * drawn and the program waits for a key; then every other screen follows at once, and it waits
 * for Esc before it gives the terminal back. What it writes in between is the cost of the screens
 * after the first.
 */
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

enum { kRows = 25, kColumns = 80, kMaxPairs = 4096 };

static int pairColours[kMaxPairs][2];
static int pairCount = 0;

static short PairOf(int foreground, int background) {
  for (int pair = 1; pair <= pairCount; ++pair) {
    if (pairColours[pair][0] == foreground && pairColours[pair][1] == background) {
      return (short)pair;
    }
  }
  if (pairCount + 1 >= kMaxPairs || pairCount + 1 >= COLOR_PAIRS) {
    endwin();
    fprintf(stderr, "replay: too many colour pairs\n");
    exit(1);
  }
  ++pairCount;
  pairColours[pairCount][0] = foreground;
  pairColours[pairCount][1] = background;
  init_pair((short)pairCount, (short)foreground, (short)background);
  return (short)pairCount;
}

/* Reads and draws one screen; 0 at the end of the file. */
static int DrawScreen(FILE* in) {
  int visible, cursorRow, cursorColumn;
  if (fscanf(in, " screen %d %d %d", &visible, &cursorRow, &cursorColumn) != 3) return 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      unsigned codepoint;
      int foreground, background, flags;
      if (fscanf(in, " %x,%d,%d,%d", &codepoint, &foreground, &background, &flags) != 4) {
        endwin();
        fprintf(stderr, "replay: a screen ends early\n");
        exit(1);
      }
      short pair = PairOf(foreground, background);
      attr_t attributes = A_NORMAL;
      if (flags & 1) attributes |= A_BOLD;
      if (flags & 2) attributes |= A_REVERSE;
      wchar_t glyph[2] = {(wchar_t)codepoint, L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, attributes, pair, NULL);
      mvadd_wch(row, column, &cell);
    }
  }
  if (visible) {
    leaveok(stdscr, FALSE);
    move(cursorRow, cursorColumn);
    curs_set(1);
  } else {
    leaveok(stdscr, TRUE);
    curs_set(0);
  }
  refresh();
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: replay SCREENS\n");
    return 2;
  }
  FILE* in = fopen(argv[1], "r");
  if (!in) {
    perror(argv[1]);
    return 1;
  }
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  use_default_colors();
  DrawScreen(in);
  getch();
  while (DrawScreen(in)) {
  }
  while (getch() != 27) {
  }
  endwin();
  fclose(in);
  return 0;
}
