#include "record/quoted_text.h"

#include "platform/utf8.h"

namespace temiros::record {
namespace {

constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;

void AppendEscapedByte(std::string& out, unsigned char b) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xF];
}

// Appends up to `characters` characters of text, escaped; returns the bytes of text used.
size_t AppendEscaped(std::string& out, std::string_view text, size_t characters) {
  size_t i = 0;
  for (size_t n = 0; n < characters && i < text.size(); ++n) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
      continue;
    }
    char32_t c = 0;
    const size_t length = b < 0x80 ? 1 : Utf8SequenceAt(text, i, c);
    if (b < 0x80 || length == 0 || (c >= kFirstC1 && c <= kLastC1)) {
      // A control character, a byte that is not UTF-8, or the bytes of a C1 control.
      const size_t bytes = length == 0 ? 1 : length;
      for (size_t k = 0; k < bytes; ++k)
        AppendEscapedByte(out, static_cast<unsigned char>(text[i + k]));
      i += bytes;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return i;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, text.size());
  return out;
}

std::string QuotedExcerpt(std::string_view text) {
  std::string out = "\"";
  const size_t used = AppendEscaped(out, text, kLongestExcerpt);
  if (used < text.size()) out += "...";
  out += '"';
  return out;
}

}  // namespace temiros::record
