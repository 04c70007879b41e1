// The keyboard toggle byte: forced at start-up, given back at exit.
#include "services/keyboard_flags.h"

namespace temiros {
namespace {

constexpr uint8_t kHeldKeys = 0x0F;  // Shift, Ctrl, Alt: as they are held right now
constexpr uint8_t kToggles = 0xF0;   // Scroll Lock, Num Lock, Caps Lock, Insert

}  // namespace

void SaveKeyboardFlags(Game& g, uint8_t& saved, uint8_t bits) {
  saved = g.machine.KeyboardFlags();
  g.machine.SetKeyboardFlags(static_cast<uint8_t>((saved & kHeldKeys) | bits));
}

void RestoreKeyboardFlags(Game& g, uint8_t saved) {
  const uint8_t now = g.machine.KeyboardFlags();
  g.machine.SetKeyboardFlags(static_cast<uint8_t>((now & kHeldKeys) | (saved & kToggles)));
}

}  // namespace temiros
