// Paced pauses, tones, the chime, the display's bright backgrounds.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Tone codes of PlaySound.
inline constexpr int kToneNone = 0;
inline constexpr int kToneClick = 1;  // 1000 Hz
inline constexpr int kToneBeep = 2;   // 500 Hz
inline constexpr int kToneBuzz = 25;  // 25 Hz

// A pause of n units (about 1 ms each); unforced pauses last one fifth during the timed game.
void Pause(Game& g, int n, bool forced = false);
void PlaySound(Game& g, int toneCode, int length, int pauseAfter, bool forced = false);
void PlayChime(Game& g, int pauseAfter);
void SetBrightBackgrounds(Game& g);

}  // namespace temiros
