#include "record/subject_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace temiros::record {
namespace {

// Code page 866, upper half: the characters of the bytes 0x80..0xFF. The lower half is ASCII.
// clang-format off
constexpr std::array<char32_t, 128> kCp866Upper = {
    /* 80 */ U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    /* 90 */ U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    /* A0 */ U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    /* B0 */ U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    /* C0 */ U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    /* D0 */ U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    /* E0 */ U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    /* F0 */ U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};
// clang-format on

constexpr uint8_t kFirstUpperByte = 0x80;

// The characters the game writes in a subject beyond printable ASCII, sorted: the screen's
// glyphs of the upper bytes and their code page 866 characters.
const std::vector<char32_t>& UpperCharacters() {
  static const std::vector<char32_t> upper = [] {
    std::vector<char32_t> all(kCp866Upper.begin(), kCp866Upper.end());
    for (int b = kFirstUpperByte; b <= 0xFF; ++b) all.push_back(GlyphOf(static_cast<uint8_t>(b)));
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return upper;
}

bool GameWrites(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  const auto& upper = UpperCharacters();
  return std::binary_search(upper.begin(), upper.end(), c);
}

// Code page 866 bytes as UTF-8.
std::string Cp866ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    AppendUtf8(out, b < kFirstUpperByte ? char32_t{b} : kCp866Upper[b - kFirstUpperByte]);
  }
  return out;
}

}  // namespace

DecodedSubject DecodeSubject(std::string_view bytes) {
  // Most subjects are printable ASCII.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return {std::string(bytes), SubjectEncoding::kUtf8};
  }
  bool gameWrites = true;
  for (size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const size_t length = Utf8SequenceAt(bytes, i, c);
    if (length == 0) return {Cp866ToUtf8(bytes), SubjectEncoding::kCp866NotUtf8};
    gameWrites = gameWrites && GameWrites(c);
    i += length;
  }
  if (!gameWrites) return {Cp866ToUtf8(bytes), SubjectEncoding::kCp866OutsideRepertoire};
  return {std::string(bytes), SubjectEncoding::kUtf8};
}

int CharacterCount(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace temiros::record
