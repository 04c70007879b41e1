/*
 * Runs tables of cases through the three translations of keyboard input: a key pressed, a
 * character typed and the modifier state. A key word holds the scan code in its high byte and the
 * character in its low byte. A key that types text gives no word when pressed, only its scan code,
 * which the text translation then joins with the character.
 */
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

namespace temiros {
namespace {

struct DownCase {
  const char* what;
  SDL_Scancode scancode;
  HeldKeys held;
  bool numLock;
  // Three shapes occur: {0x011B} is a finished key word, {0, true, 0x10} leaves the word to the
  // text and hands on scan code 0x10, and {} gives nothing.
  KeyDown want;
};

// Num Lock and Shift cancel each other on the keypad digits: keypad 8 gives 0x4838, the digit,
// when just one of them is on, and 0x4800, Up, when both are. Keypad minus gives its character
// even without Num Lock.
TEST(WindowKeys, KeysGiveTheirPcWordsOrTypeText) {
  const HeldKeys none{};
  const HeldKeys shift{true, false, false};
  const HeldKeys ctrl{false, true, false};
  const HeldKeys alt{false, false, true};
  const DownCase kCases[] = {
      {"Esc at once", SDL_SCANCODE_ESCAPE, none, true, {0x011B}},
      {"Enter", SDL_SCANCODE_RETURN, none, true, {0x1C0D}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, none, true, {0x1C0D}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, none, true, {0x0E08}},
      {"Up", SDL_SCANCODE_UP, none, true, {0x4800}},
      {"Left", SDL_SCANCODE_LEFT, none, true, {0x4B00}},
      {"Right", SDL_SCANCODE_RIGHT, shift, true, {0x4D00}},
      {"Down", SDL_SCANCODE_DOWN, none, false, {0x5000}},
      {"Insert", SDL_SCANCODE_INSERT, none, true, {0x5200}},
      {"F1", SDL_SCANCODE_F1, none, true, {0x3B00}},
      {"F12", SDL_SCANCODE_F12, none, true, {0x8600}},
      {"keypad 7 with Num Lock", SDL_SCANCODE_KP_7, none, true, {0x4737}},
      {"keypad 5 with Num Lock", SDL_SCANCODE_KP_5, none, true, {0x4C35}},
      {"keypad 0 with Num Lock", SDL_SCANCODE_KP_0, none, true, {0x5230}},
      {"keypad 4 without Num Lock is Left", SDL_SCANCODE_KP_4, none, false, {0x4B00}},
      {"keypad 0 without Num Lock is Insert", SDL_SCANCODE_KP_0, none, false, {0x5200}},
      {"Shift turns Num Lock round", SDL_SCANCODE_KP_8, shift, true, {0x4800}},
      {"and back", SDL_SCANCODE_KP_8, shift, false, {0x4838}},
      {"keypad 5 without Num Lock gives nothing", SDL_SCANCODE_KP_5, none, false, {}},
      {"keypad minus", SDL_SCANCODE_KP_MINUS, none, false, {0x4A2D}},
      {"a letter types text", SDL_SCANCODE_Q, none, true, {0, true, 0x10}},
      {"a digit of the top row types text", SDL_SCANCODE_1, none, true, {0, true, 0x02}},
      {"the blank types text", SDL_SCANCODE_SPACE, none, true, {0, true, 0x39}},
      {"Ctrl with a letter", SDL_SCANCODE_C, ctrl, true, {0x2E03}},
      {"Alt with a letter", SDL_SCANCODE_X, alt, true, {0x2D00}},
      {"an unknown key may type text", SDL_SCANCODE_F20, none, true, {0, true, 0}},
      {"Shift alone", SDL_SCANCODE_LSHIFT, none, true, {}},
      {"Caps Lock alone", SDL_SCANCODE_CAPSLOCK, none, true, {}},
      {"Num Lock alone", SDL_SCANCODE_NUMLOCKCLEAR, none, true, {}},
  };
  for (const DownCase& c : kCases) {
    const KeyDown got = TranslateKeyDown(c.scancode, c.held, c.numLock);
    // The three fields are compared one by one, so a failure tells whether the word, the text flag
    // or the scan code is wrong.
    EXPECT_EQ(got.key, c.want.key) << c.what;
    EXPECT_EQ(got.typesText, c.want.typesText) << c.what;
    EXPECT_EQ(got.scan, c.want.scan) << c.what;
  }
}

struct TextCase {
  char32_t typed;
  uint8_t scan;
  // Swaps upper and lower case of Latin and Cyrillic letters alike; a digit stays as it is.
  bool invertCase;
  KeyWord want;
};

// The character's code page byte goes below the scan code: й is 0xA9, so with scan code 0x10 the
// word is 0x10A9. Scan code 0 is allowed and leaves the high byte empty, as with Ж. A character
// the code page lacks gives 0, no key at all.
TEST(WindowKeys, TypedCharactersBecomeCodePageBytesWithTheirScanCode) {
  constexpr TextCase kCases[] = {
      {U'q', 0x10, false, 0x1071},
      {U'Q', 0x10, false, 0x1051},
      {U'й', 0x10, false, 0x10A9},
      {U'Ц', 0x11, false, 0x1196},
      {U'я', 0x2C, false, 0x2CEF},
      {U'ё', 0x29, false, 0x29F1},
      {U'5', 0x06, false, 0x0635},
      {U' ', 0x39, false, 0x3920},
      {U'Ж', 0x00, false, 0x0086},
      // Caps Lock forced off while the keyboard has it on: the letter's case turns round.
      {U'Q', 0x10, true, 0x1071},
      {U'q', 0x10, true, 0x1051},
      {U'Й', 0x10, true, 0x10A9},
      {U'р', 0x22, true, 0x2290},
      {U'Ё', 0x29, true, 0x29F1},
      {U'5', 0x06, true, 0x0635},
      {U'€', 0x00, false, 0},
      {U'\u4E2D', 0x00, false, 0},
  };
  for (const TextCase& c : kCases) {
    EXPECT_EQ(TranslateText(c.typed, c.scan, c.invertCase), c.want)
        << "U+" << std::hex << static_cast<uint32_t>(c.typed);
  }
}

// The two Shift keys have a bit each, while left and right Ctrl share one, as do left and right
// Alt. Modifiers held together are joined by OR.
TEST(WindowKeys, TheToggleByteFollowsTheModifiers) {
  struct Case {
    uint16_t modifiers;
    uint8_t want;
  };
  constexpr Case kCases[] = {
      {KMOD_NONE, 0x00},
      {KMOD_RSHIFT, kRightShift},
      {KMOD_LSHIFT, kLeftShift},
      {KMOD_RCTRL, kCtrl},
      {KMOD_LALT | KMOD_RALT, kAlt},
      {KMOD_NUM, kNumLock},
      {KMOD_CAPS, kCapsLock},
      {KMOD_SCROLL, kScrollLock},
      {KMOD_LCTRL | KMOD_NUM | KMOD_CAPS, kCtrl | kNumLock | kCapsLock},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ToggleByteOf(c.modifiers), c.want) << std::hex << c.modifiers;
  }
}

}  // namespace
}  // namespace temiros
