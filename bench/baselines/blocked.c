/* Baseline: an ncurses program blocked in getch() until Esc. */
#include <curses.h>

int main(void) {
  initscr();
  raw();
  noecho();
  mvaddstr(0, 0, "blocked in getch");
  refresh();
  while (getch() != 27) {
  }
  endwin();
  return 0;
}
