// The window's link to the display server, where SDL's own calls do more than the window needs.
//
// On X, SDL presents a frame and then waits for the server's reply, which wakes the program a
// second time for every frame, however small: a blinking cursor would cost two wake-ups and a
// round trip per blink. The link sends the changed rectangles itself and only flushes them. It
// also makes the round trip a flush of the keyboard needs, so that every key typed before it is
// taken in.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <memory>

namespace temiros {

class DisplayLink {
 public:
  explicit DisplayLink(SDL_Window* window);
  ~DisplayLink();
  DisplayLink(const DisplayLink&) = delete;
  DisplayLink& operator=(const DisplayLink&) = delete;

  // Takes into SDL's queue every event the display server had for the window when this was
  // called, those still on their way to the program included: on X a round trip, whose reply
  // comes after every event the server sent before it.
  void Drain();
  // Sends the rectangles of the window's surface (32-bit pixels) to the display without waiting
  // for its reply. False when the display cannot take them so; SDL presents them then.
  bool Put(SDL_Surface* surface, const SDL_Rect* rects, int count);
  // Sleeps until the display sends something, a signal arrives or timeoutMs (at least 1) have
  // passed, and tells which. SDL's own wait reads the connection a dozen times before it sleeps;
  // this reads it once. kUnavailable when the display is not one it can wait on: SDL waits then.
  enum class Waited { kUnavailable, kTime, kSignal, kInput };
  Waited Wait(int timeoutMs);

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace temiros
