// Keyboard readers, key normalisation, the move keys and the keyboard toggle byte.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Every reader first clears lastKey, lastScan and lastDigit.
uint16_t PeekKey(Game& g);      // the waiting key word (left in the buffer), or 0
uint16_t KeyHit(Game& g);       // PeekKey, for polling
uint16_t KeyHitFlush(Game& g);  // PeekKey, then the buffer emptied
uint16_t ReadKey(Game& g);      // waits for a key and takes it
void FlushKeys(Game& g);
int16_t NormaliseKey(Game& g);
int16_t TakeScanCode(Game& g);

// Sets moveKind and returns 1 for a move key; buzzes and returns 0 for any other key.
int16_t ClassifyMoveKey(Game& g);

void SaveKeyboardFlags(Game& g, uint8_t& saved, uint8_t bits);
void RestoreKeyboardFlags(Game& g, uint8_t saved);

}  // namespace temiros
