// On a POSIX system the display server is an X server, reached through SDL's own connection.
#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/window/display_link.h"

namespace temiros {

struct DisplayLink::Native {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
};

DisplayLink::DisplayLink(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  auto native = std::make_unique<Native>();
  native->display = info.info.x11.display;
  native->window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(native->display, native->window, &attributes) == 0) return;
  native->visual = attributes.visual;
  native->depth = attributes.depth;
  native->gc = XCreateGC(native->display, native->window, 0, nullptr);
  if (native->gc == nullptr) return;
  native_ = std::move(native);
}

DisplayLink::~DisplayLink() {
  if (native_) XFreeGC(native_->display, native_->gc);
}

void DisplayLink::Drain() {
  if (native_) XSync(native_->display, False);
  SDL_PumpEvents();
}

DisplayLink::Waited DisplayLink::Wait(int timeoutMs) {
  if (!native_) return Waited::kUnavailable;
  // Events may lie read already in the connection's queues, where the socket shows nothing.
  if (XEventsQueued(native_->display, QueuedAfterReading) > 0) return Waited::kInput;
  pollfd watched{ConnectionNumber(native_->display), POLLIN, 0};
  const int ready = poll(&watched, 1, timeoutMs);
  if (ready > 0) return Waited::kInput;
  return ready == 0 ? Waited::kTime : Waited::kSignal;
}

bool DisplayLink::Put(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  // The surface's pixels are those SDL itself would send to the window; they go as they are to a
  // window of 24 or 32 bits whose images take 32 bits a pixel.
  if (!native_ || surface->format->BytesPerPixel != 4 ||
      (native_->depth != 24 && native_->depth != 32)) {
    return false;
  }
  XImage* image = XCreateImage(
      native_->display, native_->visual, static_cast<unsigned>(native_->depth), ZPixmap, 0,
      static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
      static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (image == nullptr) return false;
  const bool fits = image->bits_per_pixel == 32;
  if (fits) {
    // The request carries a copy of the pixels: nothing needs to wait for the server.
    for (int i = 0; i < count; ++i) {
      const SDL_Rect& r = rects[i];
      XPutImage(native_->display, native_->window, native_->gc, image, r.x, r.y, r.x, r.y,
                static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    }
    XFlush(native_->display);
  }
  image->data = nullptr;  // the pixels are the surface's
  XDestroyImage(image);
  return fits;
}

}  // namespace temiros
