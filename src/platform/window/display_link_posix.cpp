// On a POSIX system the display server is an X server, reached through SDL's own connection.
// Xlib reads the connection again after every flush, and twice for each read while a request
// without a reply is outstanding; the window's pixels go out through the XCB connection under
// Xlib instead, which only writes them. Xlib hands over the requests it holds before XCB sends
// one of its own, so the two keep their order.
#include <poll.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/window/display_link.h"

namespace temiros {

struct DisplayLink::Native {
  Display* display = nullptr;
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  uint8_t depth = 0;
  // The pixels of one request, rows of a rectangle one after the other: as many as the largest
  // request the server takes holds, so that no put allocates.
  std::vector<uint32_t> packed;
};

namespace {

// The server takes the pixels as they lie in the surface: 32 bits a pixel, in this processor's
// byte order, for a window of 24 or 32 bits.
bool TakesSurfacePixels(const xcb_setup_t* setup, uint8_t depth) {
  const uint8_t hostOrder = std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                       : XCB_IMAGE_ORDER_MSB_FIRST;
  if ((depth != 24 && depth != 32) || setup->image_byte_order != hostOrder) return false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
    if (it.data->depth == depth) return it.data->bits_per_pixel == 32;
  }
  return false;
}

}  // namespace

DisplayLink::DisplayLink(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  auto native = std::make_unique<Native>();
  native->display = info.info.x11.display;
  native->connection = XGetXCBConnection(native->display);
  native->window = static_cast<xcb_window_t>(info.info.x11.window);
  XWindowAttributes attributes;
  if (native->connection == nullptr ||
      XGetWindowAttributes(native->display, info.info.x11.window, &attributes) == 0) {
    return;
  }
  native->depth = static_cast<uint8_t>(attributes.depth);
  const xcb_setup_t* setup = xcb_get_setup(native->connection);
  if (!TakesSurfacePixels(setup, native->depth)) return;
  const size_t requestBytes = size_t{setup->maximum_request_length} * 4;
  native->packed.resize((requestBytes - sizeof(xcb_put_image_request_t)) / sizeof(uint32_t));
  native->gc = xcb_generate_id(native->connection);
  xcb_create_gc(native->connection, native->gc, native->window, 0, nullptr);
  native_ = std::move(native);
}

DisplayLink::~DisplayLink() {
  if (native_) xcb_free_gc(native_->connection, native_->gc);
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
  if (!native_ || surface->format->BytesPerPixel != 4) return false;
  const size_t room = native_->packed.size();
  for (int i = 0; i < count; ++i) {
    if (rects[i].w <= 0 || static_cast<size_t>(rects[i].w) > room) return false;
  }
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    const auto width = static_cast<size_t>(r.w);
    // A rectangle larger than one request goes as bands of whole rows.
    const int bandRows = static_cast<int>(room / width);
    for (int top = 0; top < r.h; top += bandRows) {
      const int rows = std::min(bandRows, r.h - top);
      uint32_t* out = native_->packed.data();
      for (int row = 0; row < rows; ++row, out += width) {
        const uint8_t* in = pixels + static_cast<size_t>(r.y + top + row) * surface->pitch +
                            static_cast<size_t>(r.x) * sizeof(uint32_t);
        std::memcpy(out, in, width * sizeof(uint32_t));
      }
      // The request carries a copy of the pixels: nothing needs to wait for the server.
      xcb_put_image(native_->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, native_->window, native_->gc,
                    static_cast<uint16_t>(r.w), static_cast<uint16_t>(rows),
                    static_cast<int16_t>(r.x), static_cast<int16_t>(r.y + top), 0, native_->depth,
                    static_cast<uint32_t>(width * static_cast<size_t>(rows) * sizeof(uint32_t)),
                    reinterpret_cast<const uint8_t*>(native_->packed.data()));
    }
  }
  xcb_flush(native_->connection);
  return true;
}

}  // namespace temiros
