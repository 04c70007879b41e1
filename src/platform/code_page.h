// The screen's code page and the keyboard's.
//
// The screen shows code page 437, including the glyphs of the control codes, except that the
// letters of code page 866 (0x80..0xAF and 0xE0..0xF1) show as the Cyrillic letters they are:
// the keyboard delivers Russian input in that code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace temiros {

// The Unicode glyph a screen byte shows.
char32_t GlyphOf(uint8_t byte);

// The byte a typed Unicode character gives: ASCII as itself, Cyrillic letters in code page 866,
// other characters of the screen's table as their byte; nothing for the rest.
std::optional<uint8_t> ByteOfTyped(char32_t typed);

// Code page 866 text (as typed by the subject) as UTF-8, for the results file.
std::string Cp866ToUtf8(std::string_view bytes);

// Screen bytes as the UTF-8 text of their glyphs.
std::string GlyphsToUtf8(std::string_view bytes);

}  // namespace temiros
