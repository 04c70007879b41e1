// Reading the console fonts from their files: gunzipped through zlib, found in the folder the
// system keeps them in. Apart from the font parser and the glyph table, so that a station that
// gets the fonts' bytes some other way builds those without zlib.
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/window/psf_font.h"
#include "platform/window/screen_font.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

PsfFont LoadFont(const std::string& directory, const char* file) {
  const std::string path = directory + "/" + file;
  try {
    return ParsePsf(ReadGzipFile(path));
  } catch (const std::runtime_error& e) {
    std::string message = e.what();
    if (message.find(path) == std::string::npos) message = path + ": " + message;
    throw std::runtime_error(message + " (" + MissingFontAdvice() + ")");
  }
}

}  // namespace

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

ScreenFont LoadScreenFont(const std::string& directory) {
  const PsfFont codePage437 = LoadFont(directory, kCodePage437FontFile);
  const PsfFont cyrillic = LoadFont(directory, kCyrillicFontFile);
  return BuildScreenFont(codePage437, cyrillic);
}

}  // namespace temiros
