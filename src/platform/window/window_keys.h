// SDL's keyboard to PC key words (scan code * 256 + character, character 0 for an extended key).
//
// SDL names each key by its place on the keyboard (the scancode), whatever the layout, and sends
// the characters a layout types as text input after the key that typed them. A key that types
// a character takes its character from the text input and its scan code from the key; the
// other keys (Enter, Esc, Backspace, the cursor keys, the numeric keypad ...) give their key
// word at once, so Esc needs no delay and the keypad is told from the digit row.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "platform/machine.h"

namespace temiros {

struct KeyDown {
  KeyWord key = 0;         // the key word to deliver now, or 0
  bool typesText = false;  // the character follows as text input
  uint8_t scan = 0;        // the scan code for that character
};

struct HeldKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // the left Alt; the right one is AltGr on many layouts and types text
};

// What a key press gives. With numLock the keypad types its digits; Shift reverses that, as it
// does on a PC. A key the table does not know types text with scan code 0; Shift, Ctrl, Alt and
// the lock keys give nothing.
KeyDown TranslateKeyDown(SDL_Scancode scancode, HeldKeys held, bool numLock);

// The key word of a typed character (its byte in the screen's code page, see code_page.h) with
// the scan code of the key that typed it; 0 for a character the code page does not have. With
// invertCase the letter's case is turned round (Caps Lock forced the other way than the
// keyboard has it).
KeyWord TranslateText(char32_t typed, uint8_t scan, bool invertCase);

// The toggle byte's bits of SDL's modifier state (Shift, Ctrl, Alt held; Scroll, Num, Caps Lock).
uint8_t ToggleByteOf(uint16_t modifiers);

}  // namespace temiros
