#include "platform/window/video_start.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/window/frame_placement.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

// SDL's drivers that draw into memory only; SDL falls back to them when no display answers.
constexpr std::array<std::string_view, 3> kInvisibleDrivers = {"offscreen", "dummy", "evdev"};

[[noreturn]] void Refuse(const std::string& message) {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error(message);
}

std::string NoDisplay() {
  return "the window needs a display, and none could be opened (" + DisplaysTried() + ")";
}

}  // namespace

void StartVideo(const char* videoDriver, bool aspect) {
  PrepareVideo();
  if (videoDriver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
  // A driver that shows nothing is used only when the caller named it, in SDL's variable or
  // here: tests and measurements do.
  const bool driverChosen = videoDriver != nullptr || std::getenv("SDL_VIDEODRIVER") != nullptr;
  // Where the system scales windows for the display (Windows at 125 % or 150 %), the window's
  // pixels stay the display's own: the screen is scaled by whole steps, never blurred.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(NoDisplay());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && driver != nullptr) {
    for (std::string_view invisible : kInvisibleDrivers) {
      if (invisible == driver) Refuse(NoDisplay());
    }
  }

  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &bounds) != 0) Refuse(NoDisplay());
  const int height = aspect ? kAspectFrameHeight : kFrameHeight;
  if (bounds.w < kFrameWidth || bounds.h < height) {
    Refuse("the display is " + std::to_string(bounds.w) + " x " + std::to_string(bounds.h) +
           " pixels, smaller than the screen's " + std::to_string(kFrameWidth) + " x " +
           std::to_string(height) + (aspect ? " with --aspect" : "") +
           ": the window would not show all of it");
  }
}

}  // namespace temiros
