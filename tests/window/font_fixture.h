// Small PSF fonts made in memory, each glyph's rows telling which glyph and which font it is.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/window/psf_font.h"
#include "platform/window/screen_font.h"

namespace temiros {

// Row y of glyph g in font number f: distinct for every font, glyph and row of these fixtures.
inline uint8_t FixtureRow(int f, int g, int y) {
  return static_cast<uint8_t>((g * 7 + y * 13 + f * 101) & 0xFF);
}

inline void AppendLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendLe32(std::vector<uint8_t>& out, uint32_t v) {
  AppendLe16(out, v & 0xFFFF);
  AppendLe16(out, v >> 16);
}

// A version 1 font of 256 glyphs, 8 x height; with a table, glyph g shows the characters
// table[g] (a sequence of several characters is added to glyph 1, to be passed over).
inline std::vector<uint8_t> Psf1Font(int f, int height, const std::vector<std::u32string>* table) {
  std::vector<uint8_t> out = {0x36, 0x04, static_cast<uint8_t>(table ? 0x06 : 0x00),
                              static_cast<uint8_t>(height)};
  for (int g = 0; g < 256; ++g) {
    for (int y = 0; y < height; ++y) out.push_back(FixtureRow(f, g, y));
  }
  if (table != nullptr) {
    for (int g = 0; g < 256; ++g) {
      for (char32_t c : (*table)[static_cast<size_t>(g)]) AppendLe16(out, c);
      if (g == 1) {
        AppendLe16(out, 0xFFFE);
        AppendLe16(out, 'x');
        AppendLe16(out, 0x0301);
      }
      AppendLe16(out, 0xFFFF);
    }
  }
  return out;
}

// A table for a code page 437 font: each glyph shows its byte's screen character, except that
// the places of the Cyrillic letters show private characters (they hold accented Latin letters
// in code page 437) and glyphs 'A' and 'B' are swapped, so only a lookup by character finds them.
inline std::vector<std::u32string> Cp437Table() {
  std::vector<std::u32string> table(256);
  for (int b = 0; b < 256; ++b) {
    const char32_t c = GlyphOf(static_cast<uint8_t>(b));
    table[static_cast<size_t>(b)] =
        (c >= 0x400 && c <= 0x4FF) ? std::u32string(1, 0xE000 + b) : std::u32string(1, c);
  }
  std::swap(table['A'], table['B']);
  return table;
}

// The screen font made of a code page 437 font (number 0, with Cp437Table) and a Cyrillic font
// without a table (number 1).
inline ScreenFont FixtureScreenFont() {
  const auto table = Cp437Table();
  return BuildScreenFont(ParsePsf(Psf1Font(0, 16, &table)), ParsePsf(Psf1Font(1, 16, nullptr)));
}

}  // namespace temiros
