// Reading and writing UTF-8: the screen's text, typed text, font tables and results files.
#pragma once

#include <string>
#include <string_view>

namespace temiros {

// The length of the well-formed UTF-8 sequence at s[i] (1..4) with its code point in c, or 0
// when the bytes there are not UTF-8 (overlong forms, surrogates and values above U+10FFFF
// included).
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& c);

// Appends the UTF-8 of a code point.
void AppendUtf8(std::string& out, char32_t c);

// The characters of UTF-8 text; a byte that does not start a well-formed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace temiros
