#include "platform/code_page.h"

#include <array>

#include "platform/utf8.h"

namespace temiros {
namespace {

// What each screen byte shows: code page 437 with the glyphs of the control codes, except the
// code page 866 letters at 0x80..0xAF and 0xE0..0xF1.
// clang-format off
constexpr std::array<char32_t, 256> kScreenGlyphs = {
    /* 00 */ U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    /* 10 */ U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    /* 20 */ U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    /* 30 */ U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    /* 40 */ U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    /* 50 */ U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    /* 60 */ U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    /* 70 */ U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    /* 80 */ U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    /* 90 */ U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    /* A0 */ U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    /* B0 */ U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    /* C0 */ U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    /* D0 */ U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    /* E0 */ U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    /* F0 */ U'Ё', U'ё', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

}  // namespace

char32_t GlyphOf(uint8_t byte) { return kScreenGlyphs[byte]; }

std::optional<uint8_t> ByteOfTyped(char32_t typed) {
  if (typed < 0x80) return static_cast<uint8_t>(typed);
  // Only the upper half is looked up: the glyphs of the control codes (0x01..0x1F, 0x7F) are
  // pictures, and typing one must not act as the Enter, Backspace or Esc it stands for.
  for (int b = 0x80; b < 0x100; ++b) {
    if (kScreenGlyphs[b] == typed) return static_cast<uint8_t>(b);
  }
  return std::nullopt;
}

std::string GlyphsToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) AppendUtf8(out, GlyphOf(static_cast<uint8_t>(c)));
  return out;
}

// Code page 866: А..П and а..п are 0x20 apart, Р..Я and р..я 0x50, Ё and ё one.
uint8_t OtherCase(uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 0x20);
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 0x20);
  if (b >= 0x80 && b <= 0x8F) return static_cast<uint8_t>(b + 0x20);
  if (b >= 0xA0 && b <= 0xAF) return static_cast<uint8_t>(b - 0x20);
  if (b >= 0x90 && b <= 0x9F) return static_cast<uint8_t>(b + 0x50);
  if (b >= 0xE0 && b <= 0xEF) return static_cast<uint8_t>(b - 0x50);
  if (b == 0xF0 || b == 0xF1) return static_cast<uint8_t>(b ^ 0x01);
  return b;
}

}  // namespace temiros
