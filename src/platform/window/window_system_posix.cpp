#include <SDL_hints.h>

#include <filesystem>
#include <system_error>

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

std::vector<std::string> ConsoleFontDirectories() {
  std::vector<std::string> folders;
  // The installed program's own data folder, found from where the program lies, so that an
  // install under any prefix finds its own first.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    folders.push_back((self.parent_path().parent_path() / "share" / "temiros" / "fonts").string());
  }
  // Debian and Ubuntu (console-data), then Fedora and Arch (kbd).
  folders.insert(folders.end(), {"/usr/share/consolefonts", "/usr/lib/kbd/consolefonts",
                                 "/usr/share/kbd/consolefonts"});
  return folders;
}

std::string MissingFontAdvice() {
  return "the window draws the screen with the console fonts of the console-data package "
         "(apt-get install console-data) or of kbd; --fonts DIR names another folder";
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
