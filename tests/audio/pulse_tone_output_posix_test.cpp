// The tone generator on a PulseAudio server: a private server with a null sink, started by the
// test (Debian's pulseaudio), and servers that cannot be reached or never answer.
#include "platform/audio/pulse_tone_output.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/wave_analysis.h"
#include "platform/audio/tone_schedule.h"

namespace temiros {
namespace {

#ifdef TEMIROS_HAVE_PULSE

using std::chrono::milliseconds;

// A directory of the test's own, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pulse_tone_test.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Debian's PulseAudio with one null sink, its own runtime directory and socket and none of the
// user's configuration, as bench/pulse_server.bash starts it. Address() is empty when it is not
// installed or does not start.
class PrivatePulseServer {
 public:
  PrivatePulseServer() {
    if (dir_.Path().empty()) return;
    const std::string socket = dir_.Path() + "/native";
    const std::string home = dir_.Path() + "/home";
    std::filesystem::create_directory(home);
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
      setenv("HOME", home.c_str(), 1);
      const std::string log = "--log-target=file:" + dir_.Path() + "/log";
      const std::string native =
          "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", log.c_str(), "-L",
             "module-null-sink sink_name=test rate=48000 norewinds=1", "-L", native.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && pid_ > 0; ++i) {
      if (std::filesystem::exists(socket)) {
        address_ = "unix:" + socket;
        break;
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(milliseconds(25));
    }
  }
  ~PrivatePulseServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  const std::string& Address() const { return address_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

// What the server's sink plays, recorded from its monitor by parecord (pulseaudio-utils) as
// 16-bit stereo until Stop(); Samples() is the left channel. Started() is false when parecord
// is not installed or has recorded nothing within five seconds.
class MonitorRecording {
 public:
  explicit MonitorRecording(const std::string& server) {
    if (dir_.Path().empty()) return;
    file_ = dir_.Path() + "/monitor.raw";
    const std::string serverArg = "--server=" + server;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("PULSE_CLIENTCONFIG", "/dev/null", 1);
      execlp("parecord", "parecord", serverArg.c_str(), "--device=test.monitor", "--raw",
             "--format=s16le", "--rate=48000", "--channels=2", file_.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    // What the sink plays is recorded once the file grows: 50 ms of it have come then.
    for (int i = 0; i < 250 && pid_ > 0 && !started_; ++i) {
      std::this_thread::sleep_for(milliseconds(20));
      std::error_code missing;
      started_ = std::filesystem::file_size(file_, missing) >= 48 * 4 * 50 && !missing;
    }
  }
  ~MonitorRecording() { Stop(); }

  bool Started() const { return started_; }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::vector<int16_t> Samples() const {
    std::vector<int16_t> left;
    FILE* in = std::fopen(file_.c_str(), "rb");
    if (in == nullptr) return left;
    int16_t frame[2];
    while (std::fread(frame, sizeof frame, 1, in) == 1) left.push_back(frame[0]);
    std::fclose(in);
    return left;
  }

 private:
  TempDir dir_;
  std::string file_;
  pid_t pid_ = -1;
  bool started_ = false;
};

// What a fallback generator was given, in order.
struct Recorded {
  std::mutex mutex;
  std::vector<ToneEvent> events;
  int opened = 0;
};

class RecordingOutput : public ToneOutput {
 public:
  explicit RecordingOutput(Recorded& recorded) : recorded_(recorded) {}
  void SoundAt(int hz, int64_t atNs) override { Add({atNs, hz}); }
  void NoSoundAt(int64_t atNs) override { Add({atNs, 0}); }

 private:
  void Add(const ToneEvent& event) {
    std::lock_guard<std::mutex> lock(recorded_.mutex);
    recorded_.events.push_back(event);
  }
  Recorded& recorded_;
};

ToneFallback RecordingFallback(Recorded& recorded) {
  return [&recorded]() -> std::unique_ptr<ToneOutput> {
    ++recorded.opened;
    return std::make_unique<RecordingOutput>(recorded);
  };
}

// The stream as the server was given it, block by block, with the time of each block.
struct Capture {
  std::mutex mutex;
  std::vector<int16_t> samples;
  std::vector<int64_t> blockTimes;
  int sampleRate = 0;

  void Take(int64_t nowNs, int64_t first, std::span<const int16_t> block, int rate) {
    std::lock_guard<std::mutex> lock(mutex);
    sampleRate = rate;
    blockTimes.push_back(nowNs);
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
  }
  int64_t BlocksBetween(int64_t fromNs, int64_t toNs) {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count_if(blockTimes.begin(), blockTimes.end(),
                         [&](int64_t t) { return t >= fromNs && t < toNs; });
  }
};

// Options that play on `server` and hand every write to `capture`.
PulseToneOptions CapturedOn(const PrivatePulseServer& server, Capture& capture) {
  PulseToneOptions options;
  options.server = server.Address().c_str();
  options.onBlock = [&capture](int64_t nowNs, int64_t first, std::span<const int16_t> block,
                               int rate) { capture.Take(nowNs, first, block, rate); };
  return options;
}

// Two tones on a generator opened with `options`, once its stream is set up: each sounds for
// onMs and is followed by gapMs of silence, and the generator is closed tailMs after. The stamps
// of their switches.
struct TwoTones {
  std::array<int64_t, 2> ons{};
  std::array<int64_t, 2> offs{};
};
TwoTones PlayTwoTones(const PulseToneOptions& options, Recorded& fallback,
                      const std::array<int, 2>& hz, int onMs, int gapMs, int tailMs) {
  TwoTones played;
  std::unique_ptr<ToneOutput> tones = OpenPulseToneOutput(options, RecordingFallback(fallback));
  if (tones == nullptr) {
    ADD_FAILURE() << "no generator";
    return played;
  }
  std::this_thread::sleep_for(milliseconds(200));
  for (int i = 0; i < 2; ++i) {
    played.ons[i] = MonotonicNs();
    tones->SoundAt(hz[i], played.ons[i]);
    std::this_thread::sleep_for(milliseconds(onMs));
    played.offs[i] = MonotonicNs();
    tones->NoSoundAt(played.offs[i]);
    std::this_thread::sleep_for(milliseconds(gapMs));
  }
  std::this_thread::sleep_for(milliseconds(tailMs));
  return played;
}

// Each tone is played for the time between its switches, to the sample, at its frequency: a
// click, a beep, a buzz shorter than what is written ahead and one longer (written on as it
// goes on). Once a tone has played out the stream is corked: nothing is written until the
// next tone, which uncorks it.
TEST(PulseToneOutput, PlaysEachToneExactlyAndCorksOnceItHasPlayed) {
  PrivatePulseServer server;
  if (server.Address().empty()) GTEST_SKIP() << "no PulseAudio server could be started";
  Capture capture;
  Recorded fallback;
  const PulseToneOptions options = CapturedOn(server, capture);
  struct Played {
    int hz;
    int64_t onNs, offNs, afterNs;
  };
  std::vector<Played> played;
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<ToneOutput> tones = OpenPulseToneOutput(options, RecordingFallback(fallback));
    ASSERT_NE(tones, nullptr);
    std::this_thread::sleep_for(milliseconds(200));
    for (const auto& [hz, ms] : {std::pair{1000, 1}, {500, 13}, {25, 90}, {250, 350}}) {
      Played p{hz, MonotonicNs(), 0, 0};
      tones->SoundAt(hz, p.onNs);
      std::this_thread::sleep_for(milliseconds(ms));
      p.offNs = MonotonicNs();
      tones->NoSoundAt(p.offNs);
      std::this_thread::sleep_for(milliseconds(400));
      p.afterNs = MonotonicNs();
      played.push_back(p);
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(fallback.opened, 0) << "the server did not take the stream";

  // From 150 ms after each tone (the latency, the sink's buffer and the corking take a few tens
  // of milliseconds) nothing is written until the next tone.
  for (const Played& p : played) {
    EXPECT_EQ(capture.BlocksBetween(p.offNs + 150'000'000, p.afterNs), 0);
  }
  std::lock_guard<std::mutex> lock(capture.mutex);
  const std::vector<SoundRun> runs = FindRuns<int16_t>(capture.samples, 16);
  ASSERT_EQ(runs.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(played[i].hz);
    const Played& p = played[i];
    EXPECT_EQ(runs[i].Length(),
              std::llround(static_cast<double>(p.offNs - p.onNs) * capture.sampleRate / 1e9));
    EXPECT_NEAR(SquareHz<int16_t>(capture.samples, runs[i].first, runs[i].end, capture.sampleRate),
                p.hz, p.hz * 0.005);
  }
}

// A tone that comes while the silence written ahead after the one before has not been played
// is written over that silence: it starts at its own distance in time from the tone before (not
// after what was written ahead), and both keep their lengths. The same for a NoSound that comes
// within what was written ahead of a tone.
TEST(PulseToneOutput, ASwitchWithinWhatWasWrittenAheadReplacesIt) {
  PrivatePulseServer server;
  if (server.Address().empty()) GTEST_SKIP() << "no PulseAudio server could be started";
  Capture capture;
  Recorded fallback;
  const PulseToneOptions options = CapturedOn(server, capture);
  const auto [ons, offs] = PlayTwoTones(options, fallback, {500, 1000}, 6, 12, 300);
  EXPECT_EQ(fallback.opened, 0) << "the server did not take the stream";
  std::lock_guard<std::mutex> lock(capture.mutex);
  const std::vector<SoundRun> runs = FindRuns<int16_t>(capture.samples, 16);
  ASSERT_EQ(runs.size(), 2u);
  auto samples = [&capture](int64_t ns) {
    return std::llround(static_cast<double>(ns) * capture.sampleRate / 1e9);
  };
  for (int i = 0; i < 2; ++i) EXPECT_EQ(runs[i].Length(), samples(offs[i] - ons[i]));
  EXPECT_NEAR(static_cast<double>(runs[1].first - runs[0].first),
              static_cast<double>(samples(ons[1] - ons[0])), 1.0);
}

// What the server played, as the sink's monitor recorded it: a tone after the stream was corked
// starts at its own distance in time from the tone before, not after what was written ahead of
// that one and never played, and both keep their lengths to the sample.
TEST(PulseToneOutput, AToneAfterACorkingStartsAtItsTimeOnTheServer) {
  PrivatePulseServer server;
  if (server.Address().empty()) GTEST_SKIP() << "no PulseAudio server could be started";
  MonitorRecording monitor(server.Address());
  if (!monitor.Started()) GTEST_SKIP() << "parecord (pulseaudio-utils) could not record";
  Recorded fallback;
  PulseToneOptions options;
  options.server = server.Address().c_str();
  const auto [ons, offs] = PlayTwoTones(options, fallback, {500, 500}, 13, 400, 0);
  monitor.Stop();
  EXPECT_EQ(fallback.opened, 0) << "the server did not take the stream";
  const std::vector<int16_t> played = monitor.Samples();
  const std::vector<SoundRun> runs = FindRuns<int16_t>(played, 16);
  ASSERT_EQ(runs.size(), 2u);
  auto samples = [](int64_t ns) { return std::llround(static_cast<double>(ns) * 48000 / 1e9); };
  for (int i = 0; i < 2; ++i) EXPECT_EQ(runs[i].Length(), samples(offs[i] - ons[i]));
  // Each start waits on the thread and the server a few milliseconds, more on a busy machine;
  // what was written ahead and left after the corking would be some 80 ms.
  EXPECT_NEAR(static_cast<double>(runs[1].first - runs[0].first),
              static_cast<double>(samples(ons[1] - ons[0])), samples(15'000'000));
}

// A socket nobody listens on, and one that takes the connection but never answers: the switches
// made meanwhile and all after them go to the fallback, in order; nothing is printed, and the
// generator ends at once.
TEST(PulseToneOutput, ServerThatCannotBeUsedLeavesTheTonesToTheFallback) {
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string silent = dir.Path() + "/silent";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(silent.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, silent.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);

  const std::pair<const char*, std::string> servers[] = {
      {"nobody listens", "unix:" + dir.Path() + "/absent"},
      {"never answers", "unix:" + silent},
  };
  for (const auto& [name, server] : servers) {
    SCOPED_TRACE(name);
    Recorded fallback;
    PulseToneOptions options;
    options.server = server.c_str();
    options.connectMs = 200;
    testing::internal::CaptureStderr();
    const int64_t t0 = MonotonicNs();
    {
      std::unique_ptr<ToneOutput> tones = OpenPulseToneOutput(options, RecordingFallback(fallback));
      ASSERT_NE(tones, nullptr);
      tones->SoundAt(500, t0);
      std::this_thread::sleep_for(milliseconds(400));
      tones->NoSoundAt(t0 + 1);
      tones->SoundAt(1000, t0 + 2);
      tones->NoSoundAt(t0 + 3);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fallback.opened, 1);
    std::lock_guard<std::mutex> lock(fallback.mutex);
    constexpr int kHz[] = {500, 0, 1000, 0};
    ASSERT_EQ(fallback.events.size(), std::size(kHz));
    for (size_t i = 0; i < std::size(kHz); ++i) {
      EXPECT_EQ(fallback.events[i].atNs, t0 + static_cast<int64_t>(i));
      EXPECT_EQ(fallback.events[i].hz, kHz[i]);
    }
  }
  close(listener);
}

#else

TEST(PulseToneOutput, WithoutLibpulseThereIsNoServer) {
  EXPECT_EQ(OpenPulseToneOutput({}, nullptr), nullptr);
}

#endif

}  // namespace
}  // namespace temiros
