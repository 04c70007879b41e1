// On a POSIX system the display server is an X server, reached through SDL's own connection.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/window/display_link.h"

namespace temiros {

void DrainDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11) {
    XSync(info.info.x11.display, False);
  }
  SDL_PumpEvents();
}

}  // namespace temiros
