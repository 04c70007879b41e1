// Terminal input to PC key words.
//
// ncurses delivers keys it knows from the terminal description as key codes and everything
// else as characters, including the escape sequences it does not know. DecodeKey turns the
// front of that stream into one key word of the PC keyboard: scan code * 256 + character,
// character 0 for the extended keys. It is a pure function, so the whole table can be tested
// without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/machine.h"

namespace temiros {

// One thing ncurses delivered: a key code (get_wch said KEY_CODE_YES) or a character.
struct TerminalEvent {
  bool isKeyCode = false;
  uint32_t value = 0;
  bool operator==(const TerminalEvent&) const = default;
};

struct DecodedKey {
  size_t used = 0;  // events taken; 0 while an escape sequence is still incomplete
  KeyWord key = 0;  // 0 when the events give no key (an unknown sequence, a resize ...)
};

// Decodes the key at the front of events (which must not be empty). With numLock the keypad's
// application codes give digits, without it they give the cursor keys, as on a PC keypad.
// complete says no more input will come to finish a sequence (the escape delay has passed):
// a sequence still open then gives a lone Esc.
DecodedKey DecodeKey(std::span<const TerminalEvent> events, bool numLock, bool complete);

}  // namespace temiros
