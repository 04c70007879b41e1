// On Windows the keys typed so far are already in the thread's message queue, which SDL empties,
// and SDL's presenting of a frame waits for nothing.
#include <SDL.h>

#include "platform/window/display_link.h"

namespace temiros {

struct DisplayLink::Native {};

DisplayLink::DisplayLink(SDL_Window* /*window*/) {}

DisplayLink::~DisplayLink() = default;

void DisplayLink::Drain() { SDL_PumpEvents(); }

DisplayLink::Waited DisplayLink::Wait(int /*timeoutMs*/) { return Waited::kUnavailable; }

bool DisplayLink::Put(SDL_Surface* /*surface*/, const SDL_Rect* /*rects*/, int /*count*/) {
  return false;
}

}  // namespace temiros
