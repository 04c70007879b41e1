/*
 * Builds the screen's 256-glyph table from two parsed fonts. For each byte it asks GlyphOf for the
 * character, chooses the font by whether that character is Cyrillic, finds the glyph and copies
 * its rows. The result is complete or an exception is thrown.
 */
#include "platform/window/screen_font.h"

#include <cstdio>
#include <stdexcept>

#include "platform/code_page.h"

namespace temiros {
namespace {

constexpr char32_t kCyrillicFirst = 0x0400;
constexpr char32_t kCyrillicLast = 0x04FF;

bool IsCyrillic(char32_t c) { return c >= kCyrillicFirst && c <= kCyrillicLast; }

// Without a Unicode table the byte itself is the glyph number; with one, the first glyph listing
// the character wins. -1 means not found.
int FindGlyph(const PsfFont& font, uint8_t byte, char32_t c) {
  if (!font.hasUnicodeTable) return byte < font.glyphCount ? byte : -1;
  for (int g = 0; g < font.glyphCount; ++g) {
    for (char32_t shown : font.characters[static_cast<size_t>(g)]) {
      if (shown == c) return g;
    }
  }
  return -1;
}

void CheckSize(const PsfFont& font, const char* name) {
  if (font.width != kGlyphWidth || font.height != kGlyphHeight) {
    throw std::runtime_error(std::string("the ") + name + " font is " + std::to_string(font.width) +
                             " x " + std::to_string(font.height) + ", not 8 x 16");
  }
}

}  // namespace

ScreenFont BuildScreenFont(const PsfFont& codePage437, const PsfFont& cyrillic) {
  // Both sizes are checked before any copying, because the loop below reads 16 rows from each
  // glyph and takes one byte, 8 pixels, from each row.
  CheckSize(codePage437, "code page 437");
  CheckSize(cyrillic, "Cyrillic");
  ScreenFont screen;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const char32_t c = GlyphOf(byte);
    const PsfFont& font = IsCyrillic(c) ? cyrillic : codePage437;
    const int g = FindGlyph(font, byte, c);
    if (g < 0) {
      char message[96];
      std::snprintf(message, sizeof message, "the %s font has no glyph for U+%04X (byte 0x%02X)",
                    IsCyrillic(c) ? "Cyrillic" : "code page 437", static_cast<unsigned>(c), b);
      throw std::runtime_error(message);
    }
    for (int y = 0; y < kGlyphHeight; ++y) screen.glyphs[byte][y] = *font.Row(g, y);
  }
  return screen;
}

}  // namespace temiros
