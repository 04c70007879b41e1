#include "results/subject_text.h"

#include <algorithm>
#include <vector>

#include "platform/code_page.h"
#include "results/utf8.h"

namespace temiros::results {
namespace {

// The characters of the upper half of code page 866, sorted, from the game's own table.
const std::vector<char32_t>& Cp866Upper() {
  static const std::vector<char32_t> upper = [] {
    std::vector<char32_t> all;
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string utf8 = Cp866ToUtf8(std::string(1, static_cast<char>(b)));
      char32_t c = 0;
      Utf8SequenceAt(utf8, 0, c);
      all.push_back(c);
    }
    std::sort(all.begin(), all.end());
    return all;
  }();
  return upper;
}

// A character the game can write in a subject: printable ASCII or a code page 866 character.
bool GameWrites(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  const auto& upper = Cp866Upper();
  return std::binary_search(upper.begin(), upper.end(), c);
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

}  // namespace temiros::results
