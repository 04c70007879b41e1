// On a POSIX system the display server is an X server, reached through SDL's own connection.
#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>

#include "platform/window/display_link.h"

namespace temiros {

struct DisplayLink::Native {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  bool whole32 = false;  // the server's images of the window's depth take 32 bits a pixel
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
  int formatCount = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(native->display, &formatCount);
  for (int i = 0; i < formatCount; ++i) {
    if (formats[i].depth == native->depth) native->whole32 = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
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
  if (!native_ || !native_->whole32 || surface->format->BytesPerPixel != 4 ||
      (native_->depth != 24 && native_->depth != 32)) {
    return false;
  }
  // The image only describes the surface's pixels: nothing is allocated or copied for it.
  XImage image{};
  image.width = surface->w;
  image.height = surface->h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(surface->pixels);
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = native_->depth;
  image.bytes_per_line = surface->pitch;
  image.bits_per_pixel = 32;
  image.red_mask = native_->visual->red_mask;
  image.green_mask = native_->visual->green_mask;
  image.blue_mask = native_->visual->blue_mask;
  if (XInitImage(&image) == 0) return false;
  // The request carries a copy of the pixels: nothing needs to wait for the server.
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    XPutImage(native_->display, native_->window, native_->gc, &image, r.x, r.y, r.x, r.y,
              static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  XFlush(native_->display);
  return true;
}

}  // namespace temiros
