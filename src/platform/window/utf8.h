// UTF-8 text as Unicode characters.
#pragma once

#include <string>
#include <string_view>

namespace temiros {

// The characters of UTF-8 text; a malformed sequence gives U+FFFD for its first byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace temiros
