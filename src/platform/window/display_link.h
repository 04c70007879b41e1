// The window's link to the display server, where SDL's own calls do not reach.
#pragma once

#include <SDL_video.h>

namespace temiros {

// Takes into SDL's queue every event the display server had for the window when this was
// called, those still on their way to the program included: a round trip to an X server, whose
// reply comes after every event it sent before it.
void DrainDisplay(SDL_Window* window);

}  // namespace temiros
