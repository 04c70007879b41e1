// Reading the console fonts from their files: gunzipped through zlib, found in the first of the
// folders that holds them. Apart from the font parser and the glyph table, so that a station that
// gets the fonts' bytes some other way builds those without zlib.
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/utf8_paths.h"
#include "platform/window/psf_font.h"
#include "platform/window/screen_font.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

PsfFont LoadFont(const std::vector<std::string>& directories, const char* file) {
  const std::string path = FindFontFile(directories, file);
  if (path.empty()) {
    std::string looked;
    for (const std::string& d : directories) looked += (looked.empty() ? "" : ", ") + d;
    if (looked.empty()) looked = "no folder";
    throw std::runtime_error(std::string("the console font ") + file +
                             " was not found; looked in " + looked + " (" + MissingFontAdvice() +
                             ")");
  }
  try {
    return ParsePsf(ReadGzipFile(path));
  } catch (const std::runtime_error& e) {
    std::string message = e.what();
    if (message.find(path) == std::string::npos) message = path + ": " + message;
    throw std::runtime_error(message + " (" + MissingFontAdvice() + ")");
  }
}

}  // namespace

std::string FindFontFile(const std::vector<std::string>& directories, const std::string& file) {
  std::vector<std::string> names = {file};
  const std::string psf = ".psf.gz";
  if (file.size() > psf.size() && file.ends_with(psf)) {
    names.push_back(file.substr(0, file.size() - psf.size()) + ".psfu.gz");
  }
  for (const std::string& d : directories) {
    for (const std::string& name : names) {
      const std::string path = d + "/" + name;
      std::error_code error;
      if (std::filesystem::is_regular_file(PathFromUtf8(path), error)) return path;
    }
  }
  return {};
}

std::vector<uint8_t> ReadGzipFile(const std::string& path) {
  // gzread passes a file that is not compressed through unchanged.
  gzFile file = OpenGzipFile(path);
  if (file == nullptr) {
    throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  }
  std::vector<uint8_t> contents;
  uint8_t chunk[16384];
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    if (got < 0) {
      int code = 0;
      std::string message = gzerror(file, &code);
      gzclose(file);
      throw std::runtime_error("cannot read " + path + ": " + message);
    }
    if (got == 0) break;
    contents.insert(contents.end(), chunk, chunk + got);
  }
  gzclose(file);
  return contents;
}

ScreenFont LoadScreenFont(const std::vector<std::string>& directories) {
  const PsfFont codePage437 = LoadFont(directories, kCodePage437FontFile);
  const PsfFont cyrillic = LoadFont(directories, kCyrillicFontFile);
  return BuildScreenFont(codePage437, cyrillic);
}

}  // namespace temiros
