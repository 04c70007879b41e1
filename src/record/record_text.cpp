/*
 * Turns a record line into text and back. Formatting escapes each value, and parsing splits at the
 * tabs first and unescapes afterwards, so a tab or "=" inside a value cannot be taken for a
 * separator. Parsing refuses a malformed line as a whole, while reading a number from a parsed
 * line falls back to the caller's value.
 */
#include "record/record_text.h"

#include <charconv>

namespace temiros {
namespace {

// The percent sign is escaped too, or a value that held the text "%41" would come back as "A".
// Bytes from 0x80 up stay as they are, which leaves UTF-8 letters readable.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%' || c == '='; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The first field of that name wins. The view points into this line's own string, so it must not
// outlive the line or a change to its fields.
std::optional<std::string_view> RecordLine::Field(std::string_view name) const {
  for (const RecordField& f : fields) {
    if (f.name == name) return f.value;
  }
  return std::nullopt;
}

int64_t RecordLine::Number(std::string_view name, int64_t fallback) const {
  const std::optional<std::string_view> text = Field(name);
  if (!text) return fallback;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be a number in range: "12x", "+5" and an empty value all give the
  // fallback.
  if (error != std::errc{} || end != text->data() + text->size()) return fallback;
  return value;
}

std::string EscapeRecordValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeRecordValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it is kept as text: "5%" stays "5%", while
    // "a%3Db" becomes "a=b".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The kind and the field names are written unescaped, so callers must keep tabs, line ends and, in
// names, "=" out of them.
std::string FormatRecordLine(const RecordLine& line) {
  std::string out = std::to_string(line.ms);
  out += '\t';
  out += line.kind;
  for (const RecordField& f : line.fields) {
    out += '\t';
    out += f.name;
    out += '=';
    out += EscapeRecordValue(f.value);
  }
  out += '\n';
  return out;
}

std::optional<RecordLine> ParseRecordLine(std::string_view text) {
  RecordLine line;
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t tab = text.find('\t', start);
    parts.push_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (parts.size() < 2 || parts[1].empty()) return std::nullopt;
  const auto [end, error] =
      std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), line.ms);
  if (error != std::errc{} || end != parts[0].data() + parts[0].size() || line.ms < 0) {
    return std::nullopt;
  }
  line.kind = std::string(parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) {
    const size_t equals = parts[i].find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    line.fields.push_back({std::string(parts[i].substr(0, equals)),
                           UnescapeRecordValue(parts[i].substr(equals + 1))});
  }
  return line;
}

}  // namespace temiros
