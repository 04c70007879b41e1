#include "platform/terminal/pace_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "audio/wave_analysis.h"
#include "platform/audio/sdl_tone_output.h"

namespace temiros {
namespace {

constexpr int64_t kUs = 1'000;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t kStart = 5'000 * kMs;

// One call to the clock: a pause of `units` (or a switch when units < 0, or a break when
// units is kBreak) made at `atNs`, and the deadline or stamp it should get.
constexpr int kSwitch = -1;
constexpr int kBreak = -2;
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

#ifdef TEMIROS_HAVE_SDL2

void SleepUntil(int64_t ns) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(ns - MonotonicNs()));
}

// Clicks paced as the machine paces them, on SDL's file driver, with the game thread held up
// on purpose after each pause by up to 5 ms: every click still lasts 1 ms to the sample.
TEST(PacedTones, AHeldUpThreadDoesNotLengthenAClick) {
  SdlToneOptions options;
  options.driver = "disk";
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  std::vector<int16_t> samples;
  int sampleRate = 0;
  options.onBlock = [&](int64_t, int64_t first, std::span<const int16_t> block, int rate) {
    sampleRate = rate;
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
  };
  constexpr int kClicks = 60;
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr) << "SDL's file driver did not open";
    PaceClock pace;
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> holdUp(0, 5 * kMs);
    for (int i = 0; i < kClicks; ++i) {
      tones->SoundAt(1000, pace.SwitchStamp(MonotonicNs()));
      SleepUntil(pace.PauseDeadline(MonotonicNs(), 1) + holdUp(random));
      tones->NoSoundAt(pace.SwitchStamp(MonotonicNs()));
      SleepUntil(pace.PauseDeadline(MonotonicNs(), 20));
      pace.Break();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  unsetenv("SDL_DISKAUDIOFILE");
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), static_cast<size_t>(kClicks));
  for (const SoundRun& run : runs) EXPECT_EQ(run.Length(), sampleRate / 1000);
}

#endif

}  // namespace
}  // namespace temiros
