#include <csignal>
#include <filesystem>
#include <system_error>

#include "platform/window/window_system.h"

namespace temiros {
namespace {

// SDL turns SIGINT and SIGTERM into its quit event; a hang-up of the terminal the program was
// started from is a stop from outside as well.
volatile std::sig_atomic_t hungUp = 0;
extern "C" void NoteHangUp(int) { hungUp = 1; }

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

void WatchStopFromOutside(SDL_Window*) {
  hungUp = 0;
  std::signal(SIGHUP, NoteHangUp);
}

void StopWatchingFromOutside() { std::signal(SIGHUP, SIG_DFL); }

bool StopFromOutsideCame() { return hungUp != 0; }

}  // namespace temiros
