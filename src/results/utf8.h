// Reading and writing UTF-8 one character at a time.
#pragma once

#include <string>
#include <string_view>

namespace temiros::results {

// The length of the well-formed UTF-8 sequence at s[i] (1..4) with its code point in c, or 0
// when the bytes there are not UTF-8 (overlong forms, surrogates and values above U+10FFFF
// included).
size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& c);

// Appends the UTF-8 of a code point.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace temiros::results
