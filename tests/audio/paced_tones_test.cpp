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
  SetEnvironment("SDL_DISKAUDIOFILE", "");
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), static_cast<size_t>(kClicks));
  for (const SoundRun& run : runs) EXPECT_EQ(run.Length(), sampleRate / 1000);
}

#endif

}  // namespace
}  // namespace temiros
