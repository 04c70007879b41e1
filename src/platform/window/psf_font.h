// PC screen fonts (PSF), the format of the Linux console's fonts: versions 1 and 2, with or
// without their table of the Unicode characters each glyph shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace temiros {

struct PsfFont {
  int width = 0;   // pixels
  int height = 0;  // pixels
  int glyphCount = 0;
  int bytesPerRow = 0;           // each row of a glyph, most significant bit leftmost
  std::vector<uint8_t> bitmaps;  // glyphCount * height * bytesPerRow
  std::vector<std::vector<char32_t>> characters;  // per glyph; empty without a Unicode table
  bool hasUnicodeTable = false;

  // Row y of glyph g, its leftmost pixel in bit 7 of the first byte.
  const uint8_t* Row(int g, int y) const {
    return bitmaps.data() + (static_cast<size_t>(g) * height + y) * bytesPerRow;
  }
};

// Reads a font from its bytes; throws std::runtime_error naming what is wrong.
PsfFont ParsePsf(std::span<const uint8_t> bytes);

// The whole contents of a file, gunzipped when it is gzip-compressed; throws std::runtime_error
// when the file cannot be read.
std::vector<uint8_t> ReadGzipFile(const std::string& path);

}  // namespace temiros
