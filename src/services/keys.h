// Keyboard readers and key normalisation.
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

}  // namespace temiros
