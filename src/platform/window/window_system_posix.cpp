#include <csignal>

#include "platform/window/window_system.h"

namespace temiros {
namespace {

// SDL turns SIGINT and SIGTERM into its quit event; a hang-up of the terminal the program was
// started from is a stop from outside as well.
volatile std::sig_atomic_t hungUp = 0;
extern "C" void NoteHangUp(int) { hungUp = 1; }

}  // namespace

std::string ConsoleFontDirectory() { return "/usr/share/consolefonts"; }

std::string MissingFontAdvice() {
  return "the window draws the screen with the console fonts of the console-data package: "
         "apt-get install console-data";
}

gzFile OpenGzipFile(const std::string& path) { return gzopen(path.c_str(), "rb"); }

void WatchStopFromOutside(SDL_Window*) {
  hungUp = 0;
  std::signal(SIGHUP, NoteHangUp);
}

void StopWatchingFromOutside() { std::signal(SIGHUP, SIG_DFL); }

bool StopFromOutsideCame() { return hungUp != 0; }

}  // namespace temiros
