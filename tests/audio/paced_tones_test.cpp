// The machines' pacing on SDL's file driver: held-up game threads do not change a tone's length.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "audio/environment.h"
#include "audio/wave_analysis.h"
#include "platform/audio/sdl_tone_output.h"
#include "platform/core/pace_clock.h"

namespace temiros {
namespace {

constexpr int64_t kMs = 1'000'000;

#ifdef TEMIROS_HAVE_SDL2

void SleepUntil(int64_t ns) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(ns - MonotonicNs()));
}

// Clicks paced as the machine paces them, on SDL's file driver, with the game thread held up
// on purpose after each pause by up to 5 ms: every click still lasts 1 ms to the sample.
//
// What the test holds up is its own choice; how much longer the system holds the thread up on a
// busy machine is not. So each click is checked in two steps that do not depend on it: the
// device sounds every click for exactly the time between the stamps it was given, and the pace
// clock stamps 1 ms between them whenever the thread came back within its chaining window. A
// click whose thread the system held up beyond that window is stamped later by design, and
// only its first check applies.
TEST(PacedTones, AHeldUpThreadDoesNotLengthenAClick) {
  SdlToneOptions options;
  options.driver = "disk";
  SetEnvironment("SDL_DISKAUDIOFILE", kNullFile);
  std::vector<int16_t> samples;
  int sampleRate = 0;
  options.onBlock = [&](int64_t, int64_t first, std::span<const int16_t> block, int rate) {
    sampleRate = rate;
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
  };
  constexpr int kClicks = 60;
  struct Click {
    int64_t onNs, offNs;  // the stamps given to the device
    bool inWindow;        // the thread came back within the pace clock's chaining window
  };
  std::vector<Click> clicks;
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr) << "this build has no SDL audio";
    PaceClock pace;
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> holdUp(0, 5 * kMs);
    for (int i = 0; i < kClicks; ++i) {
      Click click{};
      const int64_t soundCall = MonotonicNs();
      click.onNs = pace.SwitchStamp(soundCall);
      tones->SoundAt(1000, click.onNs);
      const int64_t pauseCall = MonotonicNs();
      const int64_t deadline = pace.PauseDeadline(pauseCall, 1);
      SleepUntil(deadline + holdUp(random));
      const int64_t offCall = MonotonicNs();
      click.offNs = pace.SwitchStamp(offCall);
      tones->NoSoundAt(click.offNs);
      click.inWindow =
          pauseCall - click.onNs < kSwitchChainingNs && offCall - deadline < kSwitchChainingNs;
      clicks.push_back(click);
      SleepUntil(pace.PauseDeadline(MonotonicNs(), 20));
      pace.Break();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  SetEnvironment("SDL_DISKAUDIOFILE", "");
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), static_cast<size_t>(kClicks));
  int inWindow = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    const double stamped = static_cast<double>(clicks[i].offNs - clicks[i].onNs) * sampleRate / 1e9;
    EXPECT_EQ(runs[i].Length(), std::llround(stamped));
    if (!clicks[i].inWindow) continue;
    ++inWindow;
    EXPECT_EQ(clicks[i].offNs - clicks[i].onNs, kMs);
    EXPECT_EQ(runs[i].Length(), sampleRate / 1000);
  }
  EXPECT_GT(inWindow, 0) << "the system held the thread up beyond the window at every click";
}

#endif

}  // namespace
}  // namespace temiros
