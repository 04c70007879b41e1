#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <SDL_hints.h>
#include <SDL_syswm.h>

#include <filesystem>

#include "platform/utf16_win32.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

// SDL turns the closing of the window into its quit event, but lets the end of the session
// pass: a window procedure of ours is put in front of SDL's for it. Windows calls it on the
// program's one thread, while SDL takes in the window's messages.
HWND watched = nullptr;
WNDPROC sdlProcedure = nullptr;
bool sessionEnding = false;

constexpr const wchar_t* kHoldReason = L"TEMiROS5 is ending the experiment and saving its results.";

LRESULT CALLBACK WatchSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // The game ends in order at its next wait, and the program then ends; until then the
      // session waits, with the reason shown to the user.
      sessionEnding = true;
      ShutdownBlockReasonCreate(window, kHoldReason);
      return FALSE;
    case WM_ENDSESSION:
      // The session ends anyway (the user chose to end it without waiting): Windows may end the
      // program as soon as this returns, so the game is asked to stop all the same.
      if (wParam != FALSE) sessionEnding = true;
      return 0;
    default:
      return CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
  }
}

}  // namespace

std::string ConsoleFontDirectory() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return ".";
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::u8string folder = std::filesystem::path(self).parent_path().u8string();
  return {folder.begin(), folder.end()};
}

std::string MissingFontAdvice() {
  return "the window draws the screen with two console fonts of Debian's console-data package, "
         "which come with the program: they must lie in its folder";
}

gzFile OpenGzipFile(const std::string& path) { return gzopen_w(Utf16(path).c_str(), "rb"); }

void PrepareVideo() {
  // SDL turns SIGINT and SIGTERM into its quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
}

std::string DisplaysTried() { return SDL_GetError(); }

void WatchStopFromOutside(SDL_Window* window) {
  sessionEnding = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  watched = info.info.win.window;
  sdlProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(watched, GWLP_WNDPROC));
  SetWindowLongPtrW(watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchSession));
}

void StopWatchingFromOutside() {
  if (watched == nullptr) return;
  SetWindowLongPtrW(watched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdlProcedure));
  ShutdownBlockReasonDestroy(watched);
  watched = nullptr;
}

bool StopFromOutsideCame() { return sessionEnding; }

bool WindowLost() { return false; }

}  // namespace temiros
