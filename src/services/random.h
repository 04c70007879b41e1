// The random generator, random colours and the colour sequence of the game.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void Reseed(Game& g, uint32_t seed);
void ReseedFromClock(Game& g);
int16_t RandomDraw(Game& g);  // 0..32767
int16_t RandomInRange(Game& g, int range, int base);
int16_t RandomGameColour(Game& g);
void PrepareColourSequence(Game& g);

}  // namespace temiros
