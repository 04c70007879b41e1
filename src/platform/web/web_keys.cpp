#include "platform/web/web_keys.h"

#include <array>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/utf8.h"

namespace temiros {
namespace {

enum class KeyClass : uint8_t {
  kText,      // types the character of KeyboardEvent.key
  kFixed,     // always the same character (Enter, Esc, Backspace, Tab, the keypad's signs)
  kExtended,  // character 0
  kKeypad,    // a digit with Num Lock, else the extended key of the same scan code
};

struct KeyRow {
  std::string_view code;
  uint8_t scan;
  KeyClass kind;
  uint8_t ch;  // the fixed character, the keypad's digit, or the letter for Ctrl
};

// clang-format off
constexpr std::array kKeyTable = {
    KeyRow{"Escape", 0x01, KeyClass::kFixed, 0x1B},
    KeyRow{"Digit1", 0x02, KeyClass::kText, 0}, KeyRow{"Digit2", 0x03, KeyClass::kText, 0},
    KeyRow{"Digit3", 0x04, KeyClass::kText, 0}, KeyRow{"Digit4", 0x05, KeyClass::kText, 0},
    KeyRow{"Digit5", 0x06, KeyClass::kText, 0}, KeyRow{"Digit6", 0x07, KeyClass::kText, 0},
    KeyRow{"Digit7", 0x08, KeyClass::kText, 0}, KeyRow{"Digit8", 0x09, KeyClass::kText, 0},
    KeyRow{"Digit9", 0x0A, KeyClass::kText, 0}, KeyRow{"Digit0", 0x0B, KeyClass::kText, 0},
    KeyRow{"Minus", 0x0C, KeyClass::kText, 0}, KeyRow{"Equal", 0x0D, KeyClass::kText, 0},
    KeyRow{"Backspace", 0x0E, KeyClass::kFixed, 0x08},
    KeyRow{"Tab", 0x0F, KeyClass::kFixed, 0x09},
    KeyRow{"KeyQ", 0x10, KeyClass::kText, 'q'}, KeyRow{"KeyW", 0x11, KeyClass::kText, 'w'},
    KeyRow{"KeyE", 0x12, KeyClass::kText, 'e'}, KeyRow{"KeyR", 0x13, KeyClass::kText, 'r'},
    KeyRow{"KeyT", 0x14, KeyClass::kText, 't'}, KeyRow{"KeyY", 0x15, KeyClass::kText, 'y'},
    KeyRow{"KeyU", 0x16, KeyClass::kText, 'u'}, KeyRow{"KeyI", 0x17, KeyClass::kText, 'i'},
    KeyRow{"KeyO", 0x18, KeyClass::kText, 'o'}, KeyRow{"KeyP", 0x19, KeyClass::kText, 'p'},
    KeyRow{"BracketLeft", 0x1A, KeyClass::kText, 0},
    KeyRow{"BracketRight", 0x1B, KeyClass::kText, 0},
    KeyRow{"Enter", 0x1C, KeyClass::kFixed, 0x0D},
    KeyRow{"KeyA", 0x1E, KeyClass::kText, 'a'}, KeyRow{"KeyS", 0x1F, KeyClass::kText, 's'},
    KeyRow{"KeyD", 0x20, KeyClass::kText, 'd'}, KeyRow{"KeyF", 0x21, KeyClass::kText, 'f'},
    KeyRow{"KeyG", 0x22, KeyClass::kText, 'g'}, KeyRow{"KeyH", 0x23, KeyClass::kText, 'h'},
    KeyRow{"KeyJ", 0x24, KeyClass::kText, 'j'}, KeyRow{"KeyK", 0x25, KeyClass::kText, 'k'},
    KeyRow{"KeyL", 0x26, KeyClass::kText, 'l'},
    KeyRow{"Semicolon", 0x27, KeyClass::kText, 0},
    KeyRow{"Quote", 0x28, KeyClass::kText, 0},
    KeyRow{"Backquote", 0x29, KeyClass::kText, 0},
    KeyRow{"Backslash", 0x2B, KeyClass::kText, 0},
    KeyRow{"KeyZ", 0x2C, KeyClass::kText, 'z'}, KeyRow{"KeyX", 0x2D, KeyClass::kText, 'x'},
    KeyRow{"KeyC", 0x2E, KeyClass::kText, 'c'}, KeyRow{"KeyV", 0x2F, KeyClass::kText, 'v'},
    KeyRow{"KeyB", 0x30, KeyClass::kText, 'b'}, KeyRow{"KeyN", 0x31, KeyClass::kText, 'n'},
    KeyRow{"KeyM", 0x32, KeyClass::kText, 'm'},
    KeyRow{"Comma", 0x33, KeyClass::kText, 0},
    KeyRow{"Period", 0x34, KeyClass::kText, 0},
    KeyRow{"Slash", 0x35, KeyClass::kText, 0},
    KeyRow{"NumpadMultiply", 0x37, KeyClass::kFixed, '*'},
    KeyRow{"Space", 0x39, KeyClass::kText, 0},
    KeyRow{"F1", 0x3B, KeyClass::kExtended, 0}, KeyRow{"F2", 0x3C, KeyClass::kExtended, 0},
    KeyRow{"F3", 0x3D, KeyClass::kExtended, 0}, KeyRow{"F4", 0x3E, KeyClass::kExtended, 0},
    KeyRow{"F5", 0x3F, KeyClass::kExtended, 0}, KeyRow{"F6", 0x40, KeyClass::kExtended, 0},
    KeyRow{"F7", 0x41, KeyClass::kExtended, 0}, KeyRow{"F8", 0x42, KeyClass::kExtended, 0},
    KeyRow{"F9", 0x43, KeyClass::kExtended, 0}, KeyRow{"F10", 0x44, KeyClass::kExtended, 0},
    KeyRow{"Numpad7", 0x47, KeyClass::kKeypad, '7'},
    KeyRow{"Numpad8", 0x48, KeyClass::kKeypad, '8'},
    KeyRow{"Numpad9", 0x49, KeyClass::kKeypad, '9'},
    KeyRow{"NumpadSubtract", 0x4A, KeyClass::kFixed, '-'},
    KeyRow{"Numpad4", 0x4B, KeyClass::kKeypad, '4'},
    KeyRow{"Numpad5", 0x4C, KeyClass::kKeypad, '5'},
    KeyRow{"Numpad6", 0x4D, KeyClass::kKeypad, '6'},
    KeyRow{"NumpadAdd", 0x4E, KeyClass::kFixed, '+'},
    KeyRow{"Numpad1", 0x4F, KeyClass::kKeypad, '1'},
    KeyRow{"Numpad2", 0x50, KeyClass::kKeypad, '2'},
    KeyRow{"Numpad3", 0x51, KeyClass::kKeypad, '3'},
    KeyRow{"Numpad0", 0x52, KeyClass::kKeypad, '0'},
    KeyRow{"NumpadDecimal", 0x53, KeyClass::kKeypad, '.'},
    KeyRow{"IntlBackslash", 0x56, KeyClass::kText, 0},
    KeyRow{"F11", 0x85, KeyClass::kExtended, 0},
    KeyRow{"F12", 0x86, KeyClass::kExtended, 0},
    // The grey keys beside the keypad give the keypad's extended words.
    KeyRow{"NumpadEnter", 0x1C, KeyClass::kFixed, 0x0D},
    KeyRow{"NumpadDivide", 0x35, KeyClass::kFixed, '/'},
    KeyRow{"Home", 0x47, KeyClass::kExtended, 0},
    KeyRow{"ArrowUp", 0x48, KeyClass::kExtended, 0},
    KeyRow{"PageUp", 0x49, KeyClass::kExtended, 0},
    KeyRow{"ArrowLeft", 0x4B, KeyClass::kExtended, 0},
    KeyRow{"ArrowRight", 0x4D, KeyClass::kExtended, 0},
    KeyRow{"End", 0x4F, KeyClass::kExtended, 0},
    KeyRow{"ArrowDown", 0x50, KeyClass::kExtended, 0},
    KeyRow{"PageDown", 0x51, KeyClass::kExtended, 0},
    KeyRow{"Insert", 0x52, KeyClass::kExtended, 0},
    KeyRow{"Delete", 0x53, KeyClass::kExtended, 0},
};
// clang-format on

// The keypad key without Num Lock that has no word of its own (the 5 in the middle).
constexpr uint8_t kKeypadCentreScan = 0x4C;
constexpr uint8_t kCtrlLetterBase = 'a' - 1;

KeyWord Word(uint8_t scan, uint8_t ch) { return static_cast<KeyWord>(scan << 8 | ch); }

const KeyRow* Find(std::string_view code) {
  for (const KeyRow& row : kKeyTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// The one character KeyboardEvent.key holds when the key types one; a key's name ("Shift",
// "Dead", "Unidentified") is longer than one character.
std::optional<char32_t> TypedCharacter(std::string_view key) {
  const std::u32string characters = DecodeUtf8(key);
  if (characters.size() != 1 || characters[0] == U'\uFFFD') return std::nullopt;
  return characters[0];
}

KeyWord Typed(std::string_view key, uint8_t scan, bool invertCase) {
  const std::optional<char32_t> typed = TypedCharacter(key);
  if (!typed) return 0;
  const std::optional<uint8_t> byte = ByteOfTyped(*typed);
  if (!byte || *byte == 0) return 0;
  return Word(scan, invertCase ? OtherCase(*byte) : *byte);
}

}  // namespace

KeyWord TranslateWebKey(std::string_view code, std::string_view key, WebKeyModifiers held,
                        bool numLock, bool invertCase) {
  const KeyRow* row = Find(code);
  // A key the table does not know (a modifier, a key of another keyboard) gives what it types.
  if (row == nullptr) return held.ctrl || held.alt ? KeyWord{0} : Typed(key, 0, invertCase);
  switch (row->kind) {
    case KeyClass::kText:
      // Ctrl and Alt keys type nothing: Ctrl with a letter gives its control character, Alt
      // the scan code alone, as the PC keyboard does.
      if (held.ctrl) return row->ch != 0 ? Word(row->scan, row->ch - kCtrlLetterBase) : KeyWord{0};
      if (held.alt) return Word(row->scan, 0);
      return Typed(key, row->scan, invertCase);
    case KeyClass::kFixed:
      return Word(row->scan, row->ch);
    case KeyClass::kExtended:
      return Word(row->scan, 0);
    case KeyClass::kKeypad:
      if (numLock != held.shift) return Word(row->scan, row->ch);
      if (row->scan == kKeypadCentreScan) return 0;
      return Word(row->scan, 0);
  }
  return 0;
}

}  // namespace temiros
