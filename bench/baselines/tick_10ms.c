/* Baseline: an ncurses program that wakes every 10 ms (getch with a timeout) until Esc. */
#include <curses.h>

int main(void) {
  initscr();
  raw();
  noecho();
  timeout(10);
  mvaddstr(0, 0, "waking every 10 ms");
  refresh();
  while (getch() != 27) {
  }
  endwin();
  return 0;
}
