#include <SDL.h>
#include <SDL_syswm.h>
// After SDL_syswm.h, which brings Xlib's headers with SDL's X11 video.
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "platform/window/x_display.h"

namespace temiros {
namespace {

// SDL calls Xlib on the program's one thread, but the audio thread may read these.
std::atomic<bool> connectionLost{false};
std::atomic<bool> windowDestroyed{false};
Display* watchedDisplay = nullptr;
Window watchedWindow = 0;

int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

// Called by Xlib on the thread whose call found the connection broken, before the connection's
// exit handler. For the watched connection that handler returns, and the call that failed
// returns as well. SDL keeps a second connection of its own for waking its event wait from other
// threads, which no handler of ours can be set for: Xlib ends the process if that one breaks
// first, so that is said.
int NoteLostConnection(Display* display) {
  connectionLost = true;
  if (display != watchedDisplay) {
    std::fputs("temiros: the connection to the X display was lost\n", stderr);
  }
  return 0;
}

void GoOnWithoutDisplay(Display*, void*) {}

// SDL hands every X event to this filter as a system event once those are enabled; none of them
// goes on to the machine's queue.
int WatchDestroyNotify(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message != nullptr && message->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = message->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) {
      windowDestroyed = true;
    }
  }
  return 0;
}

}  // namespace

void CatchXErrors() {
  XSetErrorHandler(IgnoreProtocolError);
  XSetIOErrorHandler(NoteLostConnection);
}

void WatchXWindow(SDL_Window* window) {
  connectionLost = false;
  windowDestroyed = false;
  watchedDisplay = nullptr;
  watchedWindow = 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedDisplay = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  XSetIOErrorExitHandler(watchedDisplay, GoOnWithoutDisplay, nullptr);
  SDL_SetEventFilter(WatchDestroyNotify, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool XWindowLost() { return connectionLost || windowDestroyed; }

}  // namespace temiros
