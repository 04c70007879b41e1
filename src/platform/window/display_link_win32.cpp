// On Windows the keys typed so far are already in the thread's message queue, which SDL empties.
#include <SDL.h>

#include "platform/window/display_link.h"

namespace temiros {

void DrainDisplay(SDL_Window* /*window*/) { SDL_PumpEvents(); }

}  // namespace temiros
