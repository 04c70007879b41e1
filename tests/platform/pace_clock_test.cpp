#include "platform/core/pace_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace temiros {
namespace {

constexpr int64_t kUs = 1'000;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t kStart = 5'000 * kMs;

// One call to the clock: a pause of `units` (or a switch when units < 0, a break when units is
// kBreak, the return of the last pause when it is kEnded) made at `atNs`, and the deadline or
// stamp it should get.
constexpr int kSwitch = -1;
constexpr int kBreak = -2;
constexpr int kEnded = -3;
struct Call {
  int units;
  int64_t atNs;
  int64_t expected;  // unused for a break
};

struct PaceCase {
  const char* name;
  std::vector<Call> calls;
};

class PaceClockTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceClockTest, GivesEachPauseAndSwitchItsNominalTime) {
  PaceClock clock;
  int index = 0;
  for (const Call& call : GetParam().calls) {
    SCOPED_TRACE(index++);
    if (call.units == kBreak) {
      clock.Break();
    } else if (call.units == kEnded) {
      clock.PauseEnded(call.atNs);
    } else if (call.units == kSwitch) {
      EXPECT_EQ(clock.SwitchStamp(call.atNs), call.expected);
    } else {
      EXPECT_EQ(clock.PauseDeadline(call.atNs, call.units), call.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaceClockTest,
    ::testing::Values(
        // Pauses count from their call; one made at once after another continues from its
        // deadline, one made later counts from its own call again.
        PaceCase{"PausesChain",
                 {{5, kStart, kStart + 5 * kMs},
                  {1, kStart + 5 * kMs + 300 * kUs, kStart + 6 * kMs},
                  {1, kStart + 6 * kMs + 600 * kUs, kStart + 7 * kMs + 600 * kUs}}},
        // A thread that woke 3 ms late from a pause and at once paused again: the second
        // pause still continues from the first one's deadline, so a tone sounding over both
        // (the chime's notes) is not lengthened; a pause called later after the return counts
        // from its own call.
        PaceCase{"LateWakeStillChains",
                 {{5, kStart, kStart + 5 * kMs},
                  {kEnded, kStart + 8 * kMs, 0},
                  {1, kStart + 8 * kMs + 200 * kUs, kStart + 6 * kMs},
                  {kEnded, kStart + 8 * kMs + 300 * kUs, 0},
                  {1, kStart + 9 * kMs, kStart + 10 * kMs}}},
        // A click whose thread woke 4 ms late from its pause: the switch-off is stamped at the
        // pause's end, so the click stays 1 ms; the pause after it chains on as usual.
        PaceCase{"LateWakeKeepsTheClickLength",
                 {{kSwitch, kStart, kStart},
                  {1, kStart + 3 * kUs, kStart + 1 * kMs},
                  {kSwitch, kStart + 5 * kMs, kStart + 1 * kMs},
                  {100, kStart + 5 * kMs + 10 * kUs, kStart + 101 * kMs}}},
        // The thread held up between the switch-on and its pause: the pause still counts from
        // the switch, so the tone is as long as asked.
        PaceCase{"PauseAfterASwitchCountsFromIt",
                 {{kSwitch, kStart, kStart},
                  {2, kStart + 3 * kMs, kStart + 2 * kMs},
                  {kSwitch, kStart + 3 * kMs + 20 * kUs, kStart + 2 * kMs}}},
        // Later than the audio device can take back: the switch is stamped when it is made.
        PaceCase{"TooLateIsStampedNow",
                 {{1, kStart, kStart + 1 * kMs}, {kSwitch, kStart + 12 * kMs, kStart + 12 * kMs}}},
        // A wait for keys between them: the switch that follows the key is stamped at once.
        PaceCase{"BreakStartsAfresh",
                 {{1, kStart, kStart + 1 * kMs},
                  {kBreak, 0, 0},
                  {kSwitch, kStart + 2 * kMs, kStart + 2 * kMs},
                  {kBreak, 0, 0},
                  {3, kStart + 2 * kMs + 100 * kUs, kStart + 5 * kMs + 100 * kUs}}},
        // A pause of nothing still marks a point to continue from.
        PaceCase{"EmptyPause", {{0, kStart, kStart}, {kSwitch, kStart + 50 * kUs, kStart}}}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace temiros
