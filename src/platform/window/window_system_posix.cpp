#include <SDL_hints.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/stop_signals.h"
#include "platform/window/window_system.h"
#include "platform/window/x_display.h"

namespace temiros {
namespace {

// The handler only notes the stop; the machine sees it at its next wait, which lasts a second
// at most.
volatile std::sig_atomic_t stopArrived = 0;
extern "C" void NoteStop(int) { stopArrived = 1; }

std::array<struct sigaction, NSIG> previous{};
std::vector<int> watched;

std::string Named(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return std::string(variable) + " is not set";
  return std::string(variable) + "=" + value;
}

}  // namespace

std::string ConsoleFontDirectory() { return "/usr/share/consolefonts"; }

std::string MissingFontAdvice() {
  return "the window draws the screen with the console fonts of the console-data package: "
         "apt-get install console-data";
}

gzFile OpenGzipFile(const std::string& path) { return gzopen(path.c_str(), "rb"); }

void PrepareVideo() {
  // The stops from outside are all ours (SDL would take SIGINT and SIGTERM alone).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchXErrors();
}

std::string DisplaysTried() { return Named("DISPLAY") + ", " + Named("WAYLAND_DISPLAY"); }

void WatchStopFromOutside(SDL_Window* window) {
  stopArrived = 0;
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  watched = StopSignals();
  for (int s : watched) sigaction(s, &action, &previous[static_cast<size_t>(s)]);
  IgnoreWriteFailureSignals();
  WatchXWindow(window);
}

void StopWatchingFromOutside() {
  for (int s : watched) sigaction(s, &previous[static_cast<size_t>(s)], nullptr);
  watched.clear();
}

bool StopFromOutsideCame() { return stopArrived != 0 || XWindowLost(); }

bool WindowLost() { return XWindowLost(); }

}  // namespace temiros
