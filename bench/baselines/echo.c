/* Baseline: a minimal ncurses echo program; each key is shown at the top left, Esc ends. */
#include <curses.h>

int main(void) {
  initscr();
  raw();
  noecho();
  curs_set(0);
  mvaddstr(0, 0, "echo:  ");
  refresh();
  for (;;) {
    int key = getch();
    if (key == 27) break;
    mvaddch(0, 6, (chtype)key);
    refresh();
  }
  endwin();
  return 0;
}
