#include "platform/window/vga_timing.h"

#include <cstdint>

namespace temiros {
namespace {

constexpr int64_t kNanosPerSecond = 1'000'000'000;

int64_t FrameAt(std::chrono::nanoseconds t) {
  return t.count() * kVgaFramesPerSecond / kNanosPerSecond;
}

// The first moment of frame n.
std::chrono::nanoseconds FrameStart(int64_t n) {
  return std::chrono::nanoseconds((n * kNanosPerSecond + kVgaFramesPerSecond - 1) /
                                  kVgaFramesPerSecond);
}

}  // namespace

VgaPhases PhasesAt(std::chrono::nanoseconds sinceStart) {
  const int64_t frame = FrameAt(sinceStart);
  return {(frame / kBlinkHalfFrames) % 2 == 0, (frame / kCursorHalfFrames) % 2 == 0};
}

std::chrono::nanoseconds NextPhaseChange(std::chrono::nanoseconds sinceStart, bool cursor,
                                         bool blink) {
  if (!cursor && !blink) return std::chrono::nanoseconds::max();
  // Every change of the blink phase is a change of the cursor's too.
  const int64_t half = cursor ? kCursorHalfFrames : kBlinkHalfFrames;
  return FrameStart((FrameAt(sinceStart) / half + 1) * half);
}

}  // namespace temiros
