// The clock reading and the elapsed minutes and seconds of the game.
#include <gtest/gtest.h>

#include "services/clock.h"
#include "services/pacing.h"
#include "support/headless_machine.h"

namespace temiros {
namespace {

// Checks the clock reading and the blink toggle on a headless machine whose time moves only as the
// test or the game moves it. Each clock case takes a start value from one reading, advances the
// time and passes that start to a second reading, which leaves the elapsed time in g.pacing.
TEST(ReadClock, ElapsedTimeIsExactAcrossTheLow16BitsSignAndWrap) {
  struct Case {
    int32_t clockBase;
    int32_t seconds;
  };
  const Case cases[] = {
      {1000, 0},  {1000, 539},  {32700, 100},  {32767, 1}, {32760, 539},     {65530, 10},
      {65535, 1}, {65500, 539}, {131000, 600}, {-5, 30},   {2147480000, 90}, {40000, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockBase << " + " << c.seconds);
    HeadlessMachine m;
    Game g(m);
    m.SetClockBase(c.clockBase);
    const int32_t start = ReadClock(g, 0);
    EXPECT_EQ(start, c.clockBase);
    // The extra 300 ms must be dropped, not rounded up: 539 seconds stay 8 minutes and 59 seconds.
    m.AdvanceMs(int64_t{c.seconds} * 1000 + 300);
    EXPECT_EQ(ReadClock(g, start), c.clockBase + c.seconds);
    EXPECT_EQ(g.pacing.clockNow, c.clockBase + c.seconds);
    EXPECT_EQ(g.pacing.secondsElapsed, c.seconds);
    EXPECT_EQ(g.pacing.minutesElapsed, c.seconds / 60);
    EXPECT_EQ(g.pacing.secondOfMinute, c.seconds % 60);
  }
}

TEST(ToggleBlink, AlternatesFromZero) {
  HeadlessMachine m;
  Game g(m);
  EXPECT_EQ(ToggleBlink(g), 1);
  EXPECT_EQ(ToggleBlink(g), 0);
  EXPECT_EQ(ToggleBlink(g), 1);
  EXPECT_EQ(g.pacing.blinkPhase, 1);
}

}  // namespace
}  // namespace temiros
