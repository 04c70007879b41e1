#include "platform/audio/sdl_tone_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/environment.h"
#include "audio/wave_analysis.h"
#include "platform/audio/tone_output.h"

namespace temiros {
namespace {

// The handler installed for a signal, left in place.
void (*SignalHandler(int signal))(int) {
  void (*handler)(int) = std::signal(signal, SIG_DFL);
  std::signal(signal, handler);
  return handler;
}

// Whatever the machine has (a sound card, a sound server, or nothing at all), opening the tone
// generator gives one and writes nothing to the terminal. (How long opening takes is measured
// by bench/tone_latency, not here: on a loaded test machine a time limit would be flaky.)
TEST(ToneOutput, OpensQuietlyOnAnyMachine) {
  testing::internal::CaptureStderr();
  std::unique_ptr<ToneOutput> tones = OpenToneOutput();
  ASSERT_NE(tones, nullptr);
  tones->NoSound();
  tones.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

#ifdef TEMIROS_HAVE_SDL2

// Without a device every tone is dropped, nothing is rendered and nothing is printed.
TEST(SdlToneOutput, NoDeviceMeansNoOutputQuietly) {
  SdlToneOptions options;
  options.driver = "no-such-driver";
  int blocks = 0;
  options.onBlock = [&blocks](int64_t, int64_t, std::span<const int16_t>, int) { ++blocks; };
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr);
    for (int i = 0; i < 3; ++i) {
      tones->Sound(500);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      tones->NoSound();
    }
  }
  EXPECT_EQ(blocks, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The terminal machine handles SIGINT and SIGTERM itself. SDL installs its own handlers where
// a signal still has the default one, unless told not to.
TEST(SdlToneOutput, LeavesTheSignalHandlersAlone) {
  SdlToneOptions options;
  options.driver = "dummy";
  for (const int signal : {SIGINT, SIGTERM}) {
    ASSERT_EQ(SignalHandler(signal), SIG_DFL);
  }
  std::atomic<bool> rendered = false;
  options.onBlock = [&rendered](int64_t, int64_t, std::span<const int16_t>, int) {
    rendered = true;
  };
  std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
  ASSERT_NE(tones, nullptr);
  // SDL's audio starts on the generator's thread, and the device opens for the first tone.
  tones->Sound(500);
  for (int i = 0; i < 500 && !rendered; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  tones->NoSound();
  ASSERT_TRUE(rendered) << "SDL's dummy driver did not open";
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(SignalHandler(signal), SIG_DFL);
  }
}

// SDL's file driver plays into a file: what the device would have sounded, sample by sample.
TEST(SdlToneOutput, DevicePlaysEachToneForTheTimeBetweenItsSwitches) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("tone_output_test_" + std::to_string(MonotonicNs()) + ".raw"))
                               .string();
  SetEnvironment("SDL_DISKAUDIOFILE", file);
  SdlToneOptions options;
  options.driver = "disk";
  int sampleRate = 0;
  options.onBlock = [&sampleRate](int64_t, int64_t, std::span<const int16_t>, int rate) {
    sampleRate = rate;
  };

  // Each call stamped just before and just after it: the device's own stamp lies between.
  struct Played {
    int hz;
    int64_t onNs, onDoneNs;
    int64_t offNs, offDoneNs;
  };
  std::vector<Played> played;
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    if (tones) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      for (const auto& [hz, ms] : {std::pair{1000, 3}, {500, 30}, {25, 90}}) {
        Played p{hz, MonotonicNs(), 0, 0, 0};
        tones->Sound(hz);
        p.onDoneNs = MonotonicNs();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        p.offNs = MonotonicNs();
        tones->NoSound();
        p.offDoneNs = MonotonicNs();
        played.push_back(p);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  SetEnvironment("SDL_DISKAUDIOFILE", "");
  ASSERT_EQ(played.size(), 3u) << "SDL's file driver did not open";
  EXPECT_EQ(printed, "");

  std::vector<int16_t> samples;
  {
    std::ifstream in(file, std::ios::binary);
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  }
  std::filesystem::remove(file);
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), played.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(played[i].hz);
    // Exact to the sample: the time between the device's stamps, rounded.
    const double shortest =
        static_cast<double>(played[i].offNs - played[i].onDoneNs) * sampleRate / 1e9;
    const double longest =
        static_cast<double>(played[i].offDoneNs - played[i].onNs) * sampleRate / 1e9;
    EXPECT_GE(static_cast<double>(runs[i].Length()), std::round(shortest));
    EXPECT_LE(static_cast<double>(runs[i].Length()), std::round(longest));
    EXPECT_NEAR(SquareHz<int16_t>(samples, runs[i].first, runs[i].end, sampleRate), played[i].hz,
                played[i].hz * 0.005);
    const auto [low, high] =
        std::minmax_element(samples.begin() + runs[i].first, samples.begin() + runs[i].end);
    EXPECT_NEAR(*high, 8192, 2);
    EXPECT_NEAR(*low, -8192, 2);
  }
}

// While the game says that no switch comes (it waits for a key or the next second), the device
// is closed once the tone has been rendered, and the next tone opens it again; each tone keeps
// its length. Without that word the device stays open for the idle time.
TEST(SdlToneOutput, AQuietClosesTheDeviceOnceTheToneHasSounded) {
  SetEnvironment("SDL_DISKAUDIOFILE", kNullFile);
  SdlToneOptions options;
  options.driver = "disk";
  std::mutex mutex;
  std::vector<int16_t> samples;
  std::vector<int64_t> blockTimes;
  int sampleRate = 0;
  options.onBlock = [&](int64_t nowNs, int64_t first, std::span<const int16_t> block, int rate) {
    std::lock_guard<std::mutex> lock(mutex);
    sampleRate = rate;
    blockTimes.push_back(nowNs);
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
  };
  // Blocks rendered between two times.
  auto blocksBetween = [&](int64_t fromNs, int64_t toNs) {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count_if(blockTimes.begin(), blockTimes.end(),
                         [&](int64_t t) { return t >= fromNs && t < toNs; });
  };
  int64_t quietNs = 0;
  int64_t afterNs = 0;
  int64_t idleStartNs = 0;
  std::vector<int64_t> lengthsNs;  // between the stamps given to the device
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr);
    for (const int ms : {5, 12}) {
      const int64_t onNs = MonotonicNs();
      tones->SoundAt(500, onNs);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      const int64_t offNs = MonotonicNs();
      tones->NoSoundAt(offNs);
      lengthsNs.push_back(offNs - onNs);
      quietNs = MonotonicNs();
      tones->QuietUntil(quietNs + 5'000'000'000);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      afterNs = MonotonicNs();
    }
    // Without the word, the device is still open after the same time.
    tones->Sound(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tones->NoSound();
    idleStartNs = MonotonicNs();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(blocksBetween(idleStartNs + 300'000'000, MonotonicNs()), 0)
        << "the device closed without a quiet";
  }
  SetEnvironment("SDL_DISKAUDIOFILE", "");
  // The second quiet: nothing rendered from 300 ms after it on (the tone and the device's
  // closing take a few tens of milliseconds).
  EXPECT_EQ(blocksBetween(quietNs + 300'000'000, afterNs), 0);
  std::lock_guard<std::mutex> lock(mutex);
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), 3u);
  for (size_t i = 0; i < lengthsNs.size(); ++i) {
    EXPECT_EQ(runs[i].Length(), std::llround(static_cast<double>(lengthsNs[i]) * sampleRate / 1e9));
  }
}

#else

TEST(SdlToneOutput, WithoutSdlThereIsNoDevice) { EXPECT_EQ(OpenSdlToneOutput(), nullptr); }

#endif

}  // namespace
}  // namespace temiros
