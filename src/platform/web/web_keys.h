// The browser's keyboard events to PC key words (scan code * 256 + character, character 0 for an
// extended key).
//
// A keydown names the physical key in KeyboardEvent.code ("KeyQ", "Numpad4", "ArrowLeft"),
// whatever the layout, and the character it types in KeyboardEvent.key ("q", "й", "Q"), or the
// key's name where it types none ("Enter", "Shift", "Dead"). The scan code comes from the code,
// the character of a typing key from the key, so a Russian layout types code page 866 letters
// with the scan codes of the keys they lie on, and the numeric keypad is told from the digit row.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace temiros {

struct WebKeyModifiers {
  bool shift = false;
  bool ctrl = false;  // Ctrl without AltGr
  bool alt = false;   // Alt without AltGr: AltGr types text on many layouts
};

// The key word of a keydown, or 0 for a key that gives none (Shift alone, a dead key, a
// character the screen's code page does not have). With numLock the keypad types its digits;
// Shift turns that round, as on a PC. With invertCase a typed letter's case is turned round
// (Caps Lock forced the other way than the keyboard has it).
KeyWord TranslateWebKey(std::string_view code, std::string_view key, WebKeyModifiers held,
                        bool numLock, bool invertCase);

}  // namespace temiros
