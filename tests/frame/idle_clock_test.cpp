// The clock of a game left alone: every second is drawn once, at its whole second, and the end
// of time is noticed in the second it comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/program_run.h"
#include "support/panel_fixture.h"

namespace temiros {
namespace {

struct Face {
  std::string time;  // "m:ss"
  int64_t gameMs;    // when it was first presented
};

class IdleClock : public ProgramRun {
 protected:
  // Watches the clock's time from the start of the timed game on, one entry per change.
  void WatchClock() {
    OnEveryScreen([this](const ScreenCells& cells, int64_t) {
      if (GameStartMs() < 0) return;
      const std::string time = ReadClockFace(cells).substr(0, 4);
      if (faces.empty() || faces.back().time != time) faces.push_back({time, GameMs()});
    });
  }
  static std::string TimeLeft(int seconds) {
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60 / 10) +
           std::to_string(seconds % 10);
  }

  std::vector<Face> faces;
};

TEST_F(IdleClock, EverySecondOfAnIdleMinuteIsDrawnOnceAtItsWholeSecond) {
  TypeRequisites("S07", 2);
  CueStartKey();
  WatchClock();
  OnEveryScreen([this](const ScreenCells&, int64_t) {
    if (GameStartMs() >= 0 && GameMs() >= 61500) m.RequestStop();
  });
  ASSERT_EQ(Run(), 0);

  // 2:00 at the start, 1:59 in the first second (once the first piece has come in), then one
  // change per second: no second shown twice, none skipped, each at the very start of its
  // second.
  ASSERT_GE(faces.size(), 63u);
  EXPECT_EQ(faces[0].time, "2:00");
  EXPECT_EQ(faces[1].time, "1:59");
  EXPECT_LT(faces[1].gameMs, 1000);
  for (int elapsed = 1; elapsed <= 61; ++elapsed) {
    SCOPED_TRACE(elapsed);
    const Face& face = faces[static_cast<size_t>(elapsed + 1)];
    EXPECT_EQ(face.time, TimeLeft(119 - elapsed));
    EXPECT_GE(face.gameMs, elapsed * 1000);
    EXPECT_LT(face.gameMs, elapsed * 1000 + 2);
  }
}

TEST_F(IdleClock, TheEndOfTimeIsNoticedAtOnce) {
  TypeRequisites("S07", 2);
  CueStartKey();
  CueLastBlow('0');
  CueFinalScreen();
  WatchClock();
  ASSERT_EQ(Run(), 0);

  // 0:01 in the last second; 0:00 is drawn by the end of time as soon as the second is over.
  ASSERT_GE(faces.size(), 2u);
  const Face& zero =
      *std::find_if(faces.begin(), faces.end(), [](const Face& f) { return f.time == "0:00"; });
  EXPECT_GE(zero.gameMs, 119000);
  EXPECT_LT(zero.gameMs, 119000 + 2);
}

}  // namespace
}  // namespace temiros
