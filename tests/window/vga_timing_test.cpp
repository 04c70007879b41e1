/*
 * Checks which blink and cursor phases a given time falls in, and when the next change comes,
 * against frame numbers of a 70 Hz display. Both tests make their times with Frame, which rounds
 * up to a whole nanosecond, so a frame's start already counts as that frame and one nanosecond
 * less as the frame before.
 */
#include "platform/window/vga_timing.h"

#include <gtest/gtest.h>

namespace temiros {
namespace {

using std::chrono::nanoseconds;

// The moment frame n of the 70 Hz display begins.
nanoseconds Frame(int64_t n) { return nanoseconds((n * 1'000'000'000 + 69) / 70); }

TEST(VgaTiming, BlinkSixteenFramesOnSixteenOffAndTheCursorEight) {
  struct Case {
    int64_t frame;
    bool blinkShown;
    bool cursorShown;
  };
  constexpr Case kCases[] = {
      {0, true, true},   {7, true, true},     {8, true, false},   {15, true, false},
      {16, false, true}, {24, false, false},  {31, false, false}, {32, true, true},
      {70, true, true},  {700, false, false},
  };
  for (const Case& c : kCases) {
    const VgaPhases at = PhasesAt(Frame(c.frame));
    EXPECT_EQ(at.blinkShown, c.blinkShown) << "frame " << c.frame;
    EXPECT_EQ(at.cursorShown, c.cursorShown) << "frame " << c.frame;
    if (c.frame > 0) {
      // Just before the frame begins it is still the frame before.
      const VgaPhases before = PhasesAt(Frame(c.frame) - nanoseconds(1));
      // Whole-number division gives the phase: for frame 8 the frame before is 7, 7 / 8 is 0,
      // which is even, so the cursor is still shown.
      EXPECT_EQ(before.cursorShown, ((c.frame - 1) / 8) % 2 == 0) << "frame " << c.frame;
    }
  }
}

TEST(VgaTiming, TheNextChangeIsTheNextPhaseThatMatters) {
  EXPECT_EQ(NextPhaseChange(Frame(0), true, false), Frame(8));
  EXPECT_EQ(NextPhaseChange(Frame(0), true, true), Frame(8));
  EXPECT_EQ(NextPhaseChange(Frame(0), false, true), Frame(16));
  EXPECT_EQ(NextPhaseChange(Frame(8) - nanoseconds(1), true, false), Frame(8));
  EXPECT_EQ(NextPhaseChange(Frame(8), true, false), Frame(16));
  EXPECT_EQ(NextPhaseChange(Frame(17), false, true), Frame(32));
  // With neither a cursor nor blinking cells to turn, no change ever comes.
  EXPECT_EQ(NextPhaseChange(Frame(17), false, false), nanoseconds::max());
  // 32 frames of 70 Hz make a blink period of 457 ms.
  EXPECT_NEAR(static_cast<double>((Frame(32) - Frame(0)).count()), 457.142857e6, 1.0);
}

}  // namespace
}  // namespace temiros
