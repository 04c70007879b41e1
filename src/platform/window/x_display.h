// The window's X connection, where SDL draws through X11 (POSIX systems only).
//
// Xlib's own handlers end the process on any error, which would lose the experiment's line:
// - A protocol error (BadWindow, BadDrawable and the like, as when the window was destroyed by
//   another client) is ignored: the request fails and the program goes on.
// - A lost connection (the X server ended, or the window's client was killed with xkill or
//   xdotool windowkill) marks the display lost, and Xlib is told to go on instead of exiting;
//   from then on every Xlib call on that connection returns at once without a reply.
// - A window destroyed from outside (xdotool windowclose, which sends no WM_DELETE_WINDOW) is
//   seen by its DestroyNotify event.
// Either loss is a stop from outside: the machine stops drawing and reading events, the game
// ends in order and saves its line, and nothing touches the display again.
#pragma once

#include <SDL_video.h>

namespace temiros {

// Installs the error handlers. Called before SDL opens the display, so that SDL's own handler,
// which passes every error on to the one it found, passes them to ours.
void CatchXErrors();

// Watches the window's connection and the window itself, when the window is an X window.
void WatchXWindow(SDL_Window* window);

// The connection was lost or the window destroyed.
bool XWindowLost();

}  // namespace temiros
