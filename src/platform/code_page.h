// The one code page of the program: what a byte shows on the screen, what a typed character
// gives, and what a typed text is stored as.
//
// The screen shows code page 437, including the glyphs of the control codes, except that the
// letters of code page 866 (0x80..0xAF and 0xE0..0xF1) show as the Cyrillic letters they are:
// the keyboard delivers Russian input in that code page. One table serves every direction, so
// a subject's name is stored in its file name and results line exactly as it was shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace temiros {

// The Unicode glyph a screen byte shows.
char32_t GlyphOf(uint8_t byte);

// The byte a typed Unicode character gives: ASCII as itself, Cyrillic letters in code page 866,
// other glyphs of the bytes 0x80..0xFF as their byte; nothing for the rest, the glyphs of the
// control codes included.
std::optional<uint8_t> ByteOfTyped(char32_t typed);

// Bytes as the UTF-8 text of the glyphs the screen shows for them: for the screen's text in
// tests, and for a typed name in the results file's name and line.
std::string GlyphsToUtf8(std::string_view bytes);

// The other case of a letter the keyboard types, a Latin one or a Russian one in code page 866;
// any other byte as it is.
uint8_t OtherCase(uint8_t byte);

}  // namespace temiros
