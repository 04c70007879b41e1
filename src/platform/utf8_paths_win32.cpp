#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/utf16_win32.h"
#include "platform/utf8_paths.h"

namespace temiros {

std::filesystem::path PathFromUtf8(std::string_view utf8) { return Utf16(utf8); }

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
  return _wfopen(Utf16(path).c_str(), Utf16(mode).c_str());
}

// The command line as Windows keeps it, in UTF-16, split as the C runtime splits it.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8FromPath(std::filesystem::path(wide[i])));
  LocalFree(wide);
  return args;
}

}  // namespace temiros
