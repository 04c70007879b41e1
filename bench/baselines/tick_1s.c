/* Baseline: an ncurses program that wakes once a second to redraw a clock, until Esc. */
#include <curses.h>
#include <time.h>

int main(void) {
  initscr();
  raw();
  noecho();
  timeout(1000);
  for (;;) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    mvprintw(0, 0, "clock %ld", (long)now.tv_sec);
    refresh();
    if (getch() == 27) break;
  }
  endwin();
  return 0;
}
