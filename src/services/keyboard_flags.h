// The keyboard toggle byte: forced at start-up, given back at exit.
#pragma once

#include <cstdint>
#include "game.h"

namespace temiros {

// Saves the toggle byte in saved and sets the toggles to bits, keeping the held keys.
void SaveKeyboardFlags(Game& g, uint8_t& saved, uint8_t bits);
// Gives the saved toggles back, keeping the held keys.
void RestoreKeyboardFlags(Game& g, uint8_t saved);

}  // namespace temiros
