/*
 * Translates SDL key presses, typed text and modifier state into PC keyboard words and the toggle
 * byte. TranslateKeyDown looks a key up in a fixed table and either builds its word at once or,
 * for a key that types text, hands back the scan code so that TranslateText can join it to the
 * character. ToggleByteOf handles the modifier state on its own. The functions keep no state, so
 * the caller supplies the held keys, Num Lock and the scan code on each call.
 */
#include "platform/window/window_keys.h"

#include <array>
#include <optional>

#include "platform/code_page.h"

namespace temiros {
namespace {

// Decides which branch of TranslateKeyDown builds the word, and with it which modifiers count:
// Ctrl and Alt for text keys, Shift and Num Lock for the keypad, none for the other two.
enum class KeyClass : uint8_t {
  kText,      // types a character through text input
  kFixed,     // always the same character (Enter, Esc, Backspace, Tab, the keypad's signs)
  kExtended,  // character 0
  kKeypad,    // a digit with Num Lock, else the extended key of the same scan code
};

// One key of the table. Scan codes are not unique, as Home and keypad 7 share 0x47, so rows are
// looked up by SDL scancode. In a kText row a ch of 0 means that the key has no control character.
struct KeyRow {
  SDL_Scancode scancode;
  uint8_t scan;
  KeyClass kind;
  uint8_t ch;  // the fixed character, the keypad's digit, or the letter for Ctrl
};

// clang-format off
constexpr std::array kKeyTable = {
    KeyRow{SDL_SCANCODE_ESCAPE, 0x01, KeyClass::kFixed, 0x1B},
    KeyRow{SDL_SCANCODE_1, 0x02, KeyClass::kText, 0}, KeyRow{SDL_SCANCODE_2, 0x03, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_3, 0x04, KeyClass::kText, 0}, KeyRow{SDL_SCANCODE_4, 0x05, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_5, 0x06, KeyClass::kText, 0}, KeyRow{SDL_SCANCODE_6, 0x07, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_7, 0x08, KeyClass::kText, 0}, KeyRow{SDL_SCANCODE_8, 0x09, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_9, 0x0A, KeyClass::kText, 0}, KeyRow{SDL_SCANCODE_0, 0x0B, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_MINUS, 0x0C, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_EQUALS, 0x0D, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_BACKSPACE, 0x0E, KeyClass::kFixed, 0x08},
    KeyRow{SDL_SCANCODE_TAB, 0x0F, KeyClass::kFixed, 0x09},
    KeyRow{SDL_SCANCODE_Q, 0x10, KeyClass::kText, 'q'}, KeyRow{SDL_SCANCODE_W, 0x11, KeyClass::kText, 'w'},
    KeyRow{SDL_SCANCODE_E, 0x12, KeyClass::kText, 'e'}, KeyRow{SDL_SCANCODE_R, 0x13, KeyClass::kText, 'r'},
    KeyRow{SDL_SCANCODE_T, 0x14, KeyClass::kText, 't'}, KeyRow{SDL_SCANCODE_Y, 0x15, KeyClass::kText, 'y'},
    KeyRow{SDL_SCANCODE_U, 0x16, KeyClass::kText, 'u'}, KeyRow{SDL_SCANCODE_I, 0x17, KeyClass::kText, 'i'},
    KeyRow{SDL_SCANCODE_O, 0x18, KeyClass::kText, 'o'}, KeyRow{SDL_SCANCODE_P, 0x19, KeyClass::kText, 'p'},
    KeyRow{SDL_SCANCODE_LEFTBRACKET, 0x1A, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_RIGHTBRACKET, 0x1B, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_RETURN, 0x1C, KeyClass::kFixed, 0x0D},
    KeyRow{SDL_SCANCODE_A, 0x1E, KeyClass::kText, 'a'}, KeyRow{SDL_SCANCODE_S, 0x1F, KeyClass::kText, 's'},
    KeyRow{SDL_SCANCODE_D, 0x20, KeyClass::kText, 'd'}, KeyRow{SDL_SCANCODE_F, 0x21, KeyClass::kText, 'f'},
    KeyRow{SDL_SCANCODE_G, 0x22, KeyClass::kText, 'g'}, KeyRow{SDL_SCANCODE_H, 0x23, KeyClass::kText, 'h'},
    KeyRow{SDL_SCANCODE_J, 0x24, KeyClass::kText, 'j'}, KeyRow{SDL_SCANCODE_K, 0x25, KeyClass::kText, 'k'},
    KeyRow{SDL_SCANCODE_L, 0x26, KeyClass::kText, 'l'},
    KeyRow{SDL_SCANCODE_SEMICOLON, 0x27, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_APOSTROPHE, 0x28, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_GRAVE, 0x29, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_BACKSLASH, 0x2B, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_Z, 0x2C, KeyClass::kText, 'z'}, KeyRow{SDL_SCANCODE_X, 0x2D, KeyClass::kText, 'x'},
    KeyRow{SDL_SCANCODE_C, 0x2E, KeyClass::kText, 'c'}, KeyRow{SDL_SCANCODE_V, 0x2F, KeyClass::kText, 'v'},
    KeyRow{SDL_SCANCODE_B, 0x30, KeyClass::kText, 'b'}, KeyRow{SDL_SCANCODE_N, 0x31, KeyClass::kText, 'n'},
    KeyRow{SDL_SCANCODE_M, 0x32, KeyClass::kText, 'm'},
    KeyRow{SDL_SCANCODE_COMMA, 0x33, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_PERIOD, 0x34, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_SLASH, 0x35, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_KP_MULTIPLY, 0x37, KeyClass::kFixed, '*'},
    KeyRow{SDL_SCANCODE_SPACE, 0x39, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_F1, 0x3B, KeyClass::kExtended, 0}, KeyRow{SDL_SCANCODE_F2, 0x3C, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_F3, 0x3D, KeyClass::kExtended, 0}, KeyRow{SDL_SCANCODE_F4, 0x3E, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_F5, 0x3F, KeyClass::kExtended, 0}, KeyRow{SDL_SCANCODE_F6, 0x40, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_F7, 0x41, KeyClass::kExtended, 0}, KeyRow{SDL_SCANCODE_F8, 0x42, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_F9, 0x43, KeyClass::kExtended, 0}, KeyRow{SDL_SCANCODE_F10, 0x44, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_KP_7, 0x47, KeyClass::kKeypad, '7'},
    KeyRow{SDL_SCANCODE_KP_8, 0x48, KeyClass::kKeypad, '8'},
    KeyRow{SDL_SCANCODE_KP_9, 0x49, KeyClass::kKeypad, '9'},
    KeyRow{SDL_SCANCODE_KP_MINUS, 0x4A, KeyClass::kFixed, '-'},
    KeyRow{SDL_SCANCODE_KP_4, 0x4B, KeyClass::kKeypad, '4'},
    KeyRow{SDL_SCANCODE_KP_5, 0x4C, KeyClass::kKeypad, '5'},
    KeyRow{SDL_SCANCODE_KP_6, 0x4D, KeyClass::kKeypad, '6'},
    KeyRow{SDL_SCANCODE_KP_PLUS, 0x4E, KeyClass::kFixed, '+'},
    KeyRow{SDL_SCANCODE_KP_1, 0x4F, KeyClass::kKeypad, '1'},
    KeyRow{SDL_SCANCODE_KP_2, 0x50, KeyClass::kKeypad, '2'},
    KeyRow{SDL_SCANCODE_KP_3, 0x51, KeyClass::kKeypad, '3'},
    KeyRow{SDL_SCANCODE_KP_0, 0x52, KeyClass::kKeypad, '0'},
    KeyRow{SDL_SCANCODE_KP_PERIOD, 0x53, KeyClass::kKeypad, '.'},
    KeyRow{SDL_SCANCODE_NONUSBACKSLASH, 0x56, KeyClass::kText, 0},
    KeyRow{SDL_SCANCODE_F11, 0x85, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_F12, 0x86, KeyClass::kExtended, 0},
    // The grey keys beside the keypad give the keypad's extended words.
    KeyRow{SDL_SCANCODE_KP_ENTER, 0x1C, KeyClass::kFixed, 0x0D},
    KeyRow{SDL_SCANCODE_KP_DIVIDE, 0x35, KeyClass::kFixed, '/'},
    KeyRow{SDL_SCANCODE_HOME, 0x47, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_UP, 0x48, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_PAGEUP, 0x49, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_LEFT, 0x4B, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_RIGHT, 0x4D, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_END, 0x4F, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_DOWN, 0x50, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_PAGEDOWN, 0x51, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_INSERT, 0x52, KeyClass::kExtended, 0},
    KeyRow{SDL_SCANCODE_DELETE, 0x53, KeyClass::kExtended, 0},
};
// clang-format on

// Keys that only change the toggle byte.
constexpr std::array kModifierKeys = {
    SDL_SCANCODE_LSHIFT,   SDL_SCANCODE_RSHIFT,       SDL_SCANCODE_LCTRL,      SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LALT,     SDL_SCANCODE_RALT,         SDL_SCANCODE_LGUI,       SDL_SCANCODE_RGUI,
    SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_MODE,
};

// The keypad key without Num Lock that has no word of its own (the 5 in the middle).
constexpr uint8_t kKeypadCentreScan = 0x4C;
// Subtracting this turns 'a' to 'z' into 1 to 26: 'c' is 0x63, less 0x60 gives 0x03.
constexpr uint8_t kCtrlLetterBase = 'a' - 1;

// Pairs an SDL modifier mask with the toggle-byte bit it sets.
struct ModifierBit {
  uint16_t modifier;
  uint8_t bit;
};
// Left and right Ctrl share one bit, as do left and right Alt, while the two Shift keys keep
// separate bits.
constexpr std::array kModifierBits = {
    ModifierBit{KMOD_RSHIFT, kRightShift}, ModifierBit{KMOD_LSHIFT, kLeftShift},
    ModifierBit{KMOD_LCTRL, kCtrl},        ModifierBit{KMOD_RCTRL, kCtrl},
    ModifierBit{KMOD_LALT, kAlt},          ModifierBit{KMOD_RALT, kAlt},
    ModifierBit{KMOD_SCROLL, kScrollLock}, ModifierBit{KMOD_NUM, kNumLock},
    ModifierBit{KMOD_CAPS, kCapsLock},
};

// Puts the scan code in the high byte and the character in the low byte: Enter, 0x1C with 0x0D,
// becomes 0x1C0D.
KeyWord Word(uint8_t scan, uint8_t ch) { return static_cast<KeyWord>(scan << 8 | ch); }

// Returns a pointer into the constant table, so it stays valid, or null for a key that has no row.
const KeyRow* Find(SDL_Scancode scancode) {
  for (const KeyRow& row : kKeyTable) {
    if (row.scancode == scancode) return &row;
  }
  return nullptr;
}

}  // namespace

KeyDown TranslateKeyDown(SDL_Scancode scancode, HeldKeys held, bool numLock) {
  // Modifiers are sorted out first because they have no row in the key table; without this loop
  // they would be answered like an unknown key below.
  for (SDL_Scancode modifier : kModifierKeys) {
    if (modifier == scancode) return {};
  }
  const KeyRow* row = Find(scancode);
  // A key without a row is answered like a text key, but with scan code 0, since the table has
  // none to give.
  if (row == nullptr) return {0, true, 0};
  switch (row->kind) {
    case KeyClass::kText:
      // Ctrl and Alt keys type nothing: Ctrl with a letter gives its control character, Alt
      // the scan code alone, as the PC keyboard does.
      if (held.ctrl)
        return {row->ch != 0 ? Word(row->scan, row->ch - kCtrlLetterBase) : KeyWord{0}};
      // Ctrl has been tested before Alt, so with both held a letter still gives its control
      // character. For the C key, Ctrl gives 0x2E03 and Alt alone gives 0x2E00.
      if (held.alt) return {Word(row->scan, 0)};
      // No word yet: the character depends on the keyboard layout and comes through text input, so
      // only the scan code is passed on.
      return {0, true, row->scan};
    case KeyClass::kFixed:
      // Held modifiers are ignored here, so Ctrl+Enter gives the same word as Enter.
      return {Word(row->scan, row->ch)};
    case KeyClass::kExtended:
      return {Word(row->scan, 0)};
    case KeyClass::kKeypad:
      // Shift reverses Num Lock: the digit comes with exactly one of them active. Keypad 7 gives
      // 0x4737 with Num Lock alone, and 0x4700, the word of Home, with both or neither.
      if (numLock != held.shift) return {Word(row->scan, row->ch)};
      if (row->scan == kKeypadCentreScan) return {};
      return {Word(row->scan, 0)};
  }
  // Each class returns inside the switch, so only a value outside the enumeration gets here.
  return {};
}

// Joins a typed character to the scan code of its key; byte 0x61 with scan code 0x1E gives 0x1E61.
// The result is 0 when the character has no byte in the screen's code page.
KeyWord TranslateText(char32_t typed, uint8_t scan, bool invertCase) {
  const std::optional<uint8_t> byte = ByteOfTyped(typed);
  // Byte 0 is refused as well, because a word with character 0 stands for an extended or Alt key.
  if (!byte || *byte == 0) return 0;
  return Word(scan, invertCase ? OtherCase(*byte) : *byte);
}

// Collects the bits by or-ing, so holding both Ctrl keys sets the same single bit. Modifiers that
// are not in the table, such as the GUI keys, add nothing.
uint8_t ToggleByteOf(uint16_t modifiers) {
  uint8_t flags = 0;
  for (const ModifierBit& m : kModifierBits) {
    if ((modifiers & m.modifier) != 0) flags |= m.bit;
  }
  return flags;
}

}  // namespace temiros
