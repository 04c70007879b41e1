/*
 * Passes names and arguments through with their bytes unchanged, as POSIX needs no conversion.
 */
#include "platform/utf8_paths.h"

namespace temiros {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // Starts past the program's name, so argc must be at least 1.
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace temiros
