// The tone generator on a device that stalls: SDL's file driver writing into a pipe that nobody
// reads, so that opening the device blocks in open() until a reader comes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "audio/environment.h"
#include "audio/wave_analysis.h"
#include "platform/audio/sdl_tone_output.h"

namespace temiros {
namespace {

#ifdef TEMIROS_HAVE_SDL2

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A pipe in the file system for SDL's file driver to open, removed at the end.
class StalledPipe {
 public:
  StalledPipe()
      : path_((std::filesystem::temp_directory_path() /
               ("stalled_device_test_" + std::to_string(getpid()) + "_" +
                std::to_string(MonotonicNs()) + ".fifo"))
                  .string()) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
    SetEnvironment("SDL_DISKAUDIOFILE", path_);
  }
  ~StalledPipe() {
    SetEnvironment("SDL_DISKAUDIOFILE", "");
    if (reader_.joinable()) {
      stop_ = true;
      reader_.join();
    }
    std::filesystem::remove(path_);
  }

  // Starts reading the pipe (and throwing away what comes), which lets the device open.
  void StartReading() {
    reader_ = std::thread([this] {
      const int fd = open(path_.c_str(), O_RDONLY);
      if (fd < 0) return;
      char buffer[4096];
      while (!stop_ && read(fd, buffer, sizeof buffer) > 0) {
      }
      close(fd);
    });
  }

  // A reader that comes and goes at once: the device's opening returns, so that a keeper
  // still held in it can end with the test.
  void Release() {
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
      std::this_thread::sleep_for(milliseconds(100));
      close(fd);
    }
  }

 private:
  std::string path_;
  std::thread reader_;
  std::atomic<bool> stop_ = false;
};

// Every call of the game thread returns at once while the device hangs in its opening, and
// destroying the generator does not wait for the device. The bounds are far above what the
// calls take; they only turn a hang into a failure instead of a test that never ends.
TEST(StalledDevice, NeverHoldsTheGameThread) {
  StalledPipe pipe;
  SdlToneOptions options;
  options.driver = "disk";
  const auto start = steady_clock::now();
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr);
    for (int i = 0; i < 20; ++i) {
      tones->Sound(1000);
      std::this_thread::sleep_for(milliseconds(2));
      tones->NoSound();
    }
    EXPECT_LT(steady_clock::now() - start, milliseconds(2000)) << "a switch waited";
  }
  EXPECT_LT(steady_clock::now() - start, milliseconds(3000)) << "the generator's end waited";
  pipe.Release();
}

// Tones switched on while the device could not open are not sounded late once it opens: only
// the tone switched on after it opened is heard, with its own length.
TEST(StalledDevice, DropsTheTonesItCouldNotSound) {
  StalledPipe pipe;
  SdlToneOptions options;
  options.driver = "disk";
  std::mutex mutex;
  std::vector<int16_t> samples;
  int sampleRate = 0;
  std::atomic<bool> opened = false;
  options.onBlock = [&](int64_t, int64_t first, std::span<const int16_t> block, int rate) {
    std::lock_guard<std::mutex> lock(mutex);
    sampleRate = rate;
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
    opened = true;
  };
  {
    std::unique_ptr<ToneOutput> tones = OpenSdlToneOutput(options);
    ASSERT_NE(tones, nullptr);
    // A beep, and a buzz still sounding when the device opens.
    tones->Sound(500);
    std::this_thread::sleep_for(milliseconds(5));
    tones->NoSound();
    std::this_thread::sleep_for(milliseconds(100));
    tones->Sound(25);
    std::this_thread::sleep_for(milliseconds(300));
    pipe.StartReading();
    for (int i = 0; i < 300 && !opened; ++i) std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(opened) << "the device did not open once the pipe was read";
    std::this_thread::sleep_for(milliseconds(100));
    tones->NoSound();
    std::this_thread::sleep_for(milliseconds(50));
    tones->Sound(1000);
    std::this_thread::sleep_for(milliseconds(10));
    tones->NoSound();
    std::this_thread::sleep_for(milliseconds(100));
  }
  std::lock_guard<std::mutex> lock(mutex);
  const std::vector<SoundRun> runs = FindRuns<int16_t>(samples, 16);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(SquareHz<int16_t>(samples, runs[0].first, runs[0].end, sampleRate), 1000, 5);
  EXPECT_NEAR(static_cast<double>(runs[0].Length()), sampleRate / 100.0, sampleRate / 1000.0);
}

#endif

}  // namespace
}  // namespace temiros
