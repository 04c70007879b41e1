// The 256 glyphs of the screen's code page, taken from the console fonts of Debian's
// console-data package: code page 437 from default8x16, the Cyrillic letters of code page 866
// from cp866-8x16 (see code_page.h for what each byte shows).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/psf_font.h"

namespace temiros {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// Row y of a glyph, its leftmost pixel in bit 7.
using Glyph = std::array<uint8_t, kGlyphHeight>;

struct ScreenFont {
  std::array<Glyph, 256> glyphs{};
};

// The two fonts the screen is made of (looked for in ConsoleFontDirectories(), window_system.h).
inline constexpr const char* kCodePage437FontFile = "default8x16.psf.gz";
inline constexpr const char* kCyrillicFontFile = "cp866-8x16.psf.gz";

// The path of a font in the first of the folders that holds it, under its own name or with
// ".psfu.gz" for ".psf.gz" (as kbd names its fonts with a Unicode table); empty when none does.
std::string FindFontFile(const std::vector<std::string>& directories, const std::string& file);

// The screen's glyphs: each byte's character (GlyphOf) looked up in the font's Unicode table,
// or the glyph at the byte's own place in a font without one. Cyrillic letters come from the
// Cyrillic font, everything else from the code page 437 font. Throws std::runtime_error when a
// font is not 8 x 16 or lacks a character.
ScreenFont BuildScreenFont(const PsfFont& codePage437, const PsfFont& cyrillic);

// Reads both fonts, each from the first of the folders that holds it. The error of a missing
// font names the file, every folder looked in and the package; that of a broken one, its path.
ScreenFont LoadScreenFont(const std::vector<std::string>& directories);

}  // namespace temiros
