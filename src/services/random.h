// The random generator: the classic ANSI C linear congruential generator, seeded by a fixed
// number or by the clock.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

void Reseed(Game& g, uint32_t seed);
void ReseedFromClock(Game& g);
int16_t RandomDraw(Game& g);  // 0..32767
int16_t RandomInRange(Game& g, int range, int base);

}  // namespace temiros
