// The adapter's rhythm: 70 frames a second; a blinking character is shown for 16 frames and
// hidden for 16, the cursor shown for 8 and hidden for 8. Phases count from the machine's start.
#pragma once

#include <chrono>

namespace temiros {

inline constexpr int kVgaFramesPerSecond = 70;
inline constexpr int kBlinkHalfFrames = 16;
inline constexpr int kCursorHalfFrames = 8;

struct VgaPhases {
  bool blinkShown = true;
  bool cursorShown = true;
};

VgaPhases PhasesAt(std::chrono::nanoseconds sinceStart);

// The first moment after sinceStart at which the cursor's phase (cursor) or the blink phase
// (blink) changes; nothing matters when both are false, and then it is nanoseconds::max().
std::chrono::nanoseconds NextPhaseChange(std::chrono::nanoseconds sinceStart, bool cursor,
                                         bool blink);

}  // namespace temiros
