// Input shown in messages. A results file, or a file's name, can hold any bytes; shown as they
// are, an ESC or a BEL among them would drive the terminal the messages go to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace temiros::record {

// The longest excerpt of a field shown in a message, in characters.
inline constexpr size_t kLongestExcerpt = 40;

// The text with every control character written as "\x1b": the bytes below 0x20 and 0x7F, the
// C1 controls U+0080..U+009F (as the bytes of their UTF-8), and every byte that is not part of
// well-formed UTF-8. Everything else, Cyrillic letters included, stays as it is.
std::string EscapedText(std::string_view text);

// At most kLongestExcerpt characters of the text, escaped as EscapedText does, in double
// quotes; "..." before the closing quote says the text went on.
std::string QuotedExcerpt(std::string_view text);

}  // namespace temiros::record
