/*
 * Converts between UTF-8 and code points, with no state kept between calls. The decoder steps
 * through the text by the length the sequence reader reports, where 0 marks bad bytes.
 */
#include "platform/utf8.h"

namespace temiros {

size_t Utf8SequenceAt(std::string_view s, size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t length = 0;
  char32_t least = 0;
  if (b < 0x80) {
    c = b;
    return 1;
  }
  if ((b & 0xE0) == 0xC0) {
    length = 2;
    c = b & 0x1F;
    // The smallest code point that needs this length: C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    c = b & 0x0F;
    least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    c = b & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a truncated sequence.
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: D0 B9 gives 0x10, then 0x439.
    c = (c << 6) | (next & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  size_t at = 0;
  while (at < text.size()) {
    char32_t c = 0;
    const size_t length = Utf8SequenceAt(text, at, c);
    out += length > 0 ? c : kReplacement;
    // Skipping a single bad byte keeps a valid sequence right after it readable.
    at += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace temiros
