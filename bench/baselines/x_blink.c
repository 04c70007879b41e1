/* Baseline: the least an X client pays for the window's blinking cursor. It opens a window of
 * 1440 x 800 (the screen at twice its size) and, at every turn of the cursor's phase (8 frames of
 * 70 a second, counted from its start), sends the cursor's two scan lines at that scale (18 x 4
 * pixels) through XCB and sleeps on the connection, reading it only when the server has sent
 * something. With the argument "wake" it only wakes at those turns, without any display. Runs
 * until it is ended. */
#include <poll.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static int64_t Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

/* Milliseconds (rounded up) from now to the next turn of the cursor's phase. */
static int ToNextTurn(int64_t start) {
  const int64_t now = Now() - start;
  const int64_t frame = now * 70 / 1000000000;
  const int64_t next = ((frame / 8 + 1) * 8 * 1000000000 + 69) / 70;
  return (int)((next - now + 999999) / 1000000);
}

int main(int argc, char** argv) {
  const int64_t start = Now();
  if (argc > 1 && strcmp(argv[1], "wake") == 0) {
    for (;;) poll(NULL, 0, ToNextTurn(start));
  }
  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE;
  xcb_create_window(c, screen->root_depth, window, screen->root, 0, 0, 1440, 800, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_map_window(c, window);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, window, 0, NULL);
  xcb_flush(c);
  static uint32_t lines[18 * 4];
  int shown = 0;
  for (;;) {
    xcb_generic_event_t* event;
    /* What the last flush read, then what the server sends while the client sleeps. */
    while ((event = xcb_poll_for_queued_event(c)) != NULL) free(event);
    struct pollfd watched = {xcb_get_file_descriptor(c), POLLIN, 0};
    const int ready = poll(&watched, 1, ToNextTurn(start));
    if (ready > 0) {
      while ((event = xcb_poll_for_event(c)) != NULL) free(event);
      if (xcb_connection_has_error(c)) return 1;
      continue;
    }
    shown = !shown;
    for (int i = 0; i < 18 * 4; ++i) lines[i] = shown ? 0xFFFF55 : 0x5555FF;
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, 18, 4, 612, 410, 0,
                  screen->root_depth, sizeof lines, (const uint8_t*)lines);
    xcb_flush(c);
  }
}
