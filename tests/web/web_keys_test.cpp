/*
 * Checks the translation of a browser key event into a 16-bit key word, with the scan code in the
 * high byte and the character in the low byte. Each table row gives the event's physical code, its
 * key text, the held modifiers and two lock settings, and the loops compare the result with the
 * wanted word. The first table covers keys known by their position, the second typed characters,
 * the third input that must give no word.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

namespace temiros {
namespace {

// One key event and its wanted word. The code names the physical key whatever the layout; the key
// is the text or name the browser gives it.
struct KeyCase {
  const char* what;
  const char* code;
  const char* key;
  WebKeyModifiers held;
  bool numLock;
  // True when the letter's case must be turned round because the keyboard's Caps Lock state
  // differs from the wanted one.
  bool invertCase;
  // Zero means that the event gives no word.
  KeyWord want;
};

// The members stand in the order Shift, Ctrl, Alt.
constexpr WebKeyModifiers kNone{};
constexpr WebKeyModifiers kShift{true, false, false};
constexpr WebKeyModifiers kCtrl{false, true, false};
constexpr WebKeyModifiers kAlt{false, false, true};

// Enter is 0x1C0D: scan code 1C with carriage return 0D. Arrows and function keys have a zero low
// byte. Ctrl with C gives 03, as C is the third letter, while Alt with X keeps scan code 2D and no
// character. On the keypad, Shift and Num Lock cancel out: Numpad8 gives 0x4838 when just one of
// them is on and 0x4800 when both are.
TEST(WebKeys, PhysicalKeysGiveTheirPcWords) {
  const KeyCase kCases[] = {
      {"Esc", "Escape", "Escape", kNone, true, false, 0x011B},
      {"Enter", "Enter", "Enter", kNone, true, false, 0x1C0D},
      {"keypad Enter", "NumpadEnter", "Enter", kNone, true, false, 0x1C0D},
      {"Backspace", "Backspace", "Backspace", kNone, true, false, 0x0E08},
      {"Up", "ArrowUp", "ArrowUp", kNone, true, false, 0x4800},
      {"Left", "ArrowLeft", "ArrowLeft", kNone, true, false, 0x4B00},
      {"Right with Shift", "ArrowRight", "ArrowRight", kShift, true, false, 0x4D00},
      {"Down", "ArrowDown", "ArrowDown", kNone, false, false, 0x5000},
      {"Insert", "Insert", "Insert", kNone, true, false, 0x5200},
      {"F1", "F1", "F1", kNone, true, false, 0x3B00},
      {"F12", "F12", "F12", kNone, true, false, 0x8600},
      // The keypad follows the game's Num Lock, not the key the browser names: a keyboard whose
      // own Num Lock is off calls Numpad4 "ArrowLeft".
      {"keypad 7 with Num Lock", "Numpad7", "Home", kNone, true, false, 0x4737},
      {"keypad 5 with Num Lock", "Numpad5", "Clear", kNone, true, false, 0x4C35},
      {"keypad 0 with Num Lock", "Numpad0", "0", kNone, true, false, 0x5230},
      {"keypad 4 without Num Lock is Left", "Numpad4", "4", kNone, false, false, 0x4B00},
      {"keypad 0 without Num Lock is Insert", "Numpad0", "0", kNone, false, false, 0x5200},
      {"Shift turns Num Lock round", "Numpad8", "8", kShift, true, false, 0x4800},
      {"and back", "Numpad8", "ArrowUp", kShift, false, false, 0x4838},
      {"keypad 5 without Num Lock gives nothing", "Numpad5", "5", kNone, false, false, 0},
      {"keypad minus", "NumpadSubtract", "-", kNone, false, false, 0x4A2D},
      {"Ctrl with a letter", "KeyC", "c", kCtrl, true, false, 0x2E03},
      {"Alt with a letter", "KeyX", "x", kAlt, true, false, 0x2D00},
      {"Ctrl with a digit types nothing", "Digit1", "1", kCtrl, true, false, 0},
      {"Shift alone", "ShiftLeft", "Shift", kNone, true, false, 0},
      {"Caps Lock alone", "CapsLock", "CapsLock", kNone, true, false, 0},
      {"Num Lock alone", "NumLock", "NumLock", kNone, true, false, 0},
  };
  for (const KeyCase& c : kCases) {
    // The row's description is printed on failure, since the words alone do not tell which key was
    // meant.
    EXPECT_EQ(TranslateWebKey(c.code, c.key, c.held, c.numLock, c.invertCase), c.want) << c.what;
  }
}

// The two bytes come from different inputs: the scan code from the physical key, the character
// from the typed text. й on KeyQ gives 10 from the key and A9 from the code page. IntlRo has no
// scan code here, yet its character still passes, with a zero high byte. Turning the case round
// works for Russian letters too: ф arrives and Ф, byte 94, comes out.
TEST(WebKeys, TypedCharactersBecomeCodePageBytesWithTheScanCodeOfTheirKey) {
  const KeyCase kCases[] = {
      {"q", "KeyQ", "q", kNone, true, false, 0x1071},
      {"Q with Shift", "KeyQ", "Q", kShift, true, false, 0x1051},
      {"the Russian layout's й on Q", "KeyQ", "й", kNone, true, false, 0x10A9},
      {"Ц on W", "KeyW", "Ц", kShift, true, false, 0x1196},
      {"я on Z", "KeyZ", "я", kNone, true, false, 0x2CEF},
      {"ё on the key left of 1", "Backquote", "ё", kNone, true, false, 0x29F1},
      {"a digit of the top row is a character, not the keypad", "Digit5", "5", kNone, false, false,
       0x0635},
      {"the blank", "Space", " ", kNone, true, false, 0x3920},
      {"a key of another keyboard types its character", "IntlRo", "ж", kNone, true, false, 0x00A6},
      // Caps Lock forced off while the keyboard has it on: the letter's case turns round.
      {"Caps Lock turned round: Q", "KeyQ", "Q", kNone, true, true, 0x1071},
      {"Caps Lock turned round: ф", "KeyA", "ф", kNone, true, true, 0x1E94},
      {"Caps Lock does not touch digits", "Digit2", "2", kNone, true, true, 0x0332},
  };
  for (const KeyCase& c : kCases) {
    // Key texts are UTF-8, so й arrives as two bytes and must still become one code page byte.
    EXPECT_EQ(TranslateWebKey(c.code, c.key, c.held, c.numLock, c.invertCase), c.want) << c.what;
  }
}

// A key text counts as a character only if it is one code point that the code page holds. "Dead"
// and "Unidentified" are names, and e followed by U+0301 is two code points even though it looks
// like one letter. A known physical code does not help: KeyQ and KeyA give 0 here as well, not a
// word with an empty low byte.
TEST(WebKeys, KeysThatTypeNothingTheScreenHasGiveNoWord) {
  const KeyCase kCases[] = {
      {"a dead key", "BracketLeft", "Dead", kNone, true, false, 0},
      {"a key the browser cannot name", "KeyQ", "Unidentified", kNone, true, false, 0},
      {"a character outside the code page", "KeyE", "€", kNone, true, false, 0},
      {"a composed character of two code points", "KeyE", "e\u0301", kNone, true, false, 0},
      {"an empty key", "KeyA", "", kNone, true, false, 0},
      {"bytes that are not UTF-8", "KeyA", "\xFF", kNone, true, false, 0},
      {"an unknown key with Ctrl", "IntlRo", "ж", kCtrl, true, false, 0},
  };
  for (const KeyCase& c : kCases) {
    EXPECT_EQ(TranslateWebKey(c.code, c.key, c.held, c.numLock, c.invertCase), c.want) << c.what;
  }
}

}  // namespace
}  // namespace temiros
