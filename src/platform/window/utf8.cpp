/*
 * Decodes UTF-8 by taking the length and top bits from the lead byte, then adding six bits from
 * each continuation byte.
 */
#include "platform/window/utf8.h"

#include <cstdint>

namespace temiros {

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<uint8_t>(text[at]);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07;
    }
    // The length is tested first, so the loop never reads past the end of the text.
    bool good = length > 0 && at + static_cast<size_t>(length) <= text.size();
    for (int k = 1; good && k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[at + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) good = false;
      c = c << 6 | (next & 0x3F);
    }
    if (!good) {
      out += kReplacement;
      // Skips one byte only, so decoding can resume inside the bad sequence: E2 82 41 gives U+FFFD
      // twice, then 'A'.
      ++at;
      continue;
    }
    out += c;
    at += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace temiros
