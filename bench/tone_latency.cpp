// Measures the tone generator on an SDL audio driver (by default SDL's "disk" driver, which
// plays into a file at the pace of a device; or a sound server's), or on a PulseAudio server
// through libpulse directly (--driver libpulse, the server libpulse finds): the latency from each
// Sound to its first sample reaching the driver, how exactly each tone's length in samples matches
// the time between its Sound and NoSound, and what the generator's threads cost while beeps
// come a second apart, as at PressAnyKey.
//
//   bench_tone_latency [--driver NAME] [--clicks N] [--buzzes N] [--beeps N]
//                      [--buffer SAMPLES] [--latency MS] [--idle-close MS] [--file PATH]
//                      [--pulse-sink MS] [--pulse-ahead MS]
//
// It plays N clicks (1000 Hz for 1 ms, gaps of 2..9 ms), N buzzes (25 Hz for 500 ms), then,
// after a silence long enough for the device to be closed, N beeps of 500 Hz a second apart,
// each a millisecond longer than the one before, from 2 ms on, each followed by the quiet until
// the next second (the PressAnyKey beeps, handed over with both switches at once as the machine
// does a tone for a pause). The
// stream is taken from the blocks as they are handed to the driver (the disk driver's file
// starts afresh at each opening). A sample reaches the driver when the callback hands over its
// block, plus its place in the block at the sample rate; a real device adds its own buffer.
// The wake-ups (voluntary and involuntary context switches) and the processor time over the
// beeps are those of every thread of the process but the one that plays, including threads
// that ended meanwhile (SDL's audio thread lives only while the device is open).
#include <sys/resource.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/pulse_tone_output.h"
#include "platform/audio/sdl_tone_output.h"

namespace {

using temiros::MonotonicNs;

// The processor time and context switches of the whole process, or of the calling thread.
struct Usage {
  double cpuS = 0;
  int64_t switches = 0;
};

Usage UsageOf(int who) {
  rusage r{};
  getrusage(who, &r);
  return {static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
              static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6,
          r.ru_nvcsw + r.ru_nivcsw};
}

struct Block {
  int64_t nowNs;
  int64_t first;
  int samples;
};

// A tone as the bench made it: each call stamped just before and just after it, so the
// device's own stamp lies between the two.
struct Played {
  int hz;
  int64_t onNs, onDoneNs;
  int64_t offNs, offDoneNs;
};

struct Run {
  int64_t first;
  int64_t end;  // one past the last sample
};

void WaitUntil(int64_t deadlineNs) {
  std::this_thread::sleep_for(std::chrono::nanoseconds(deadlineNs - MonotonicNs()));
}

// Runs of sound in the captured stream; shorter stretches of zeros than this lie inside a tone
// (a band-limited edge can land on a sample at zero).
std::vector<Run> FindRuns(const std::vector<int16_t>& samples) {
  constexpr int64_t kMinGap = 16;
  std::vector<Run> runs;
  int64_t zeros = kMinGap;
  for (int64_t i = 0; i < static_cast<int64_t>(samples.size()); ++i) {
    if (samples[i] == 0) {
      ++zeros;
      continue;
    }
    if (zeros >= kMinGap || runs.empty()) {
      runs.push_back({i, i + 1});
    } else {
      runs.back().end = i + 1;
    }
    zeros = 0;
  }
  return runs;
}

struct Stats {
  double min = 0, median = 0, p95 = 0, p99 = 0, max = 0, mean = 0;
};

Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.min = v.front();
  s.max = v.back();
  s.median = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
  s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int clicks = 3000;
  int buzzes = 10;
  int beeps = 3;
  temiros::SdlToneOptions options;
  temiros::PulseToneOptions pulse;
  std::string driver = "disk";
  std::string file = "/dev/null";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--clicks") {
      clicks = std::atoi(value);
    } else if (flag == "--buzzes") {
      buzzes = std::atoi(value);
    } else if (flag == "--beeps") {
      beeps = std::atoi(value);
    } else if (flag == "--driver") {
      driver = value;
    } else if (flag == "--idle-close") {
      options.idleCloseMs = std::atoi(value);
    } else if (flag == "--buffer") {
      options.bufferSamples = std::atoi(value);
    } else if (flag == "--latency") {
      options.latencyMs = std::atoi(value);
    } else if (flag == "--file") {
      file = value;
    } else if (flag == "--pulse-sink") {
      pulse.sinkMs = std::atoi(value);
    } else if (flag == "--pulse-ahead") {
      pulse.aheadMs = std::atoi(value);
    } else {
      std::fprintf(stderr, "unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  options.driver = driver.c_str();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  std::vector<Block> blocks;
  blocks.reserve(1 << 20);
  int sampleRate = 0;
  std::vector<int16_t> samples;
  samples.reserve(1 << 24);
  options.onBlock = [&](int64_t nowNs, int64_t first, std::span<const int16_t> block, int sr) {
    sampleRate = sr;
    blocks.push_back({nowNs, first, static_cast<int>(block.size())});
    samples.resize(static_cast<size_t>(first));
    samples.insert(samples.end(), block.begin(), block.end());
  };
  const bool direct = driver == "libpulse";
  pulse.latencyMs = options.latencyMs;
  pulse.onBlock = options.onBlock;

  std::vector<Played> played;
  bool fellBack = false;
  int64_t createNs = 0;
  Usage beepsUsage;
  double beepsWallS = 0;
  {
    const int64_t createStartNs = MonotonicNs();
    auto tones = direct ? temiros::OpenPulseToneOutput(pulse,
                                                       [&fellBack] {
                                                         fellBack = true;
                                                         return nullptr;
                                                       })
                        : temiros::OpenSdlToneOutput(options);
    createNs = MonotonicNs() - createStartNs;
    if (!tones) {
      std::fprintf(stderr, direct ? "libpulse is not there\n" : "this build has no SDL audio\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uint32_t seed = 12345;
    auto play = [&](int hz, int64_t lengthNs, int64_t gapNs) {
      Played p{hz, MonotonicNs(), 0, 0, 0};
      tones->Sound(hz);
      p.onDoneNs = MonotonicNs();
      WaitUntil(p.onNs + lengthNs);
      p.offNs = MonotonicNs();
      tones->NoSound();
      p.offDoneNs = MonotonicNs();
      played.push_back(p);
      WaitUntil(p.offNs + gapNs);
    };
    // A tone for a pause, as the machine hands it over: both switches at once.
    auto playFor = [&](int hz, int64_t lengthNs) {
      const int64_t onNs = MonotonicNs();
      tones->SoundBetween(hz, onNs, onNs + lengthNs);
      played.push_back({hz, onNs, onNs, onNs + lengthNs, onNs + lengthNs});
      WaitUntil(onNs + lengthNs);
    };
    for (int i = 0; i < clicks; ++i) {
      seed = seed * 1103515245u + 12345u;
      play(1000, 1'000'000, (2 + (seed >> 16) % 8) * 1'000'000);
    }
    for (int i = 0; i < buzzes; ++i) play(25, 500'000'000, 50'000'000);
    if (beeps > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.idleCloseMs + 500));
      const Usage before = UsageOf(RUSAGE_SELF);
      const Usage mineBefore = UsageOf(RUSAGE_THREAD);
      const int64_t startNs = MonotonicNs();
      // As the machine does at PressAnyKey: after each beep it waits for the next second,
      // and says so.
      for (int i = 0; i < beeps; ++i) {
        WaitUntil(startNs + int64_t{i} * 1'000'000'000);
        playFor(500, int64_t{std::min(i + 2, 100)} * 1'000'000);
        tones->QuietUntil(startNs + int64_t{i + 1} * 1'000'000'000);
      }
      WaitUntil(startNs + int64_t{beeps} * 1'000'000'000);
      const Usage after = UsageOf(RUSAGE_SELF);
      const Usage mineAfter = UsageOf(RUSAGE_THREAD);
      beepsWallS = static_cast<double>(MonotonicNs() - startNs) * 1e-9;
      beepsUsage = {
          (after.cpuS - before.cpuS) - (mineAfter.cpuS - mineBefore.cpuS),
          (after.switches - before.switches) - (mineAfter.switches - mineBefore.switches)};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (fellBack) {
    std::printf("FAIL: the PulseAudio server did not take the stream\n");
    return 1;
  }
  const std::vector<Run> runs = FindRuns(samples);

  if (direct) {
    std::printf(
        "driver %s, %d Hz, written %d ms ahead, sink time %d ms, latency setting %d ms, corked "
        "once played\n",
        driver.c_str(), sampleRate, pulse.aheadMs, pulse.sinkMs, pulse.latencyMs);
  } else {
    std::printf(
        "driver %s, %d Hz, %d samples per block (%.2f ms), latency setting %d ms, closed "
        "after %d ms of silence\n",
        driver.c_str(), sampleRate, options.bufferSamples,
        1000.0 * options.bufferSamples / sampleRate, options.latencyMs, options.idleCloseMs);
  }
  if (blocks.size() > 1) {
    const double streamS = static_cast<double>(blocks.back().first) / sampleRate;
    const double wallS = static_cast<double>(blocks.back().nowNs - blocks.front().nowNs) * 1e-9;
    std::printf("driver pace: %.3f s of samples in %.3f s (%+.2f %%)\n", streamS, wallS,
                100.0 * (streamS / wallS - 1.0));
  }
  std::printf("creating the generator took %.2f ms\n", static_cast<double>(createNs) / 1e6);
  std::printf("tones played %zu, found in the capture %zu\n", played.size(), runs.size());
  if (runs.size() != played.size()) {
    std::printf("FAIL: the capture does not hold one run per tone\n");
    return 1;
  }

  std::vector<double> latencyMs;
  std::vector<double> afterSilenceMs;
  std::vector<double> clickMs;
  int64_t exact = 0, offByOne = 0, worse = 0, worst = 0, buzzesOver = 0, clicksOver = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    const Played& p = played[i];
    const Run& r = runs[i];
    // The length is exact when it is the device's time between the calls rounded to a sample,
    // for some pair of stamps within the brackets.
    auto toSamples = [&](int64_t ns) {
      return std::llround(static_cast<double>(ns) * sampleRate * 1e-9);
    };
    const int64_t shortest = toSamples(p.offNs - p.onDoneNs);
    const int64_t longest = toSamples(p.offDoneNs - p.onNs);
    const int64_t length = r.end - r.first;
    const int64_t error = length < shortest  ? length - shortest
                          : length > longest ? length - longest
                                             : 0;
    worst = std::max(worst, std::abs(error));
    if (error != 0) ++(p.hz == 25 ? buzzesOver : clicksOver);
    if (error == 0) {
      ++exact;
    } else if (std::abs(error) == 1) {
      ++offByOne;
    } else {
      ++worse;
    }
    if (p.hz == 1000) clickMs.push_back(static_cast<double>(p.offNs - p.onNs) * 1e-6);
    auto b = std::upper_bound(blocks.begin(), blocks.end(), r.first,
                              [](int64_t at, const Block& blk) { return at < blk.first; });
    if (b == blocks.begin()) continue;
    --b;
    const double atDriverNs =
        static_cast<double>(b->nowNs) + static_cast<double>(r.first - b->first) * 1e9 / sampleRate;
    const double onsetMs = (atDriverNs - static_cast<double>(p.onNs)) * 1e-6;
    (i + static_cast<size_t>(beeps) >= played.size() ? afterSilenceMs : latencyMs)
        .push_back(onsetMs);
  }
  const Stats lat = Summarise(latencyMs);
  const Stats click = Summarise(clickMs);
  std::printf(
      "onset latency ms (clicks and buzzes): min %.2f  median %.2f  mean %.2f  p95 %.2f  "
      "p99 %.2f  max %.2f\n",
      lat.min, lat.median, lat.mean, lat.p95, lat.p99, lat.max);
  if (!afterSilenceMs.empty()) {
    const Stats beep = Summarise(afterSilenceMs);
    std::printf(
        "onset latency ms (beeps a second apart): min %.2f  median %.2f  p95 %.2f  max %.2f\n",
        beep.min, beep.median, beep.p95, beep.max);
    std::printf(
        "beeps a second apart: %.1f wake-ups/s, %.3f %% of a core (the generator's "
        "threads)\n",
        static_cast<double>(beepsUsage.switches) / beepsWallS,
        100.0 * beepsUsage.cpuS / beepsWallS);
  }
  std::printf("click on-time between Sound and NoSound ms: min %.3f  median %.3f  max %.3f\n",
              click.min, click.median, click.max);
  std::printf("tone lengths against the time between the calls: exact %" PRId64
              ", off by one %" PRId64 ", more %" PRId64 ", worst %" PRId64 " samples\n",
              exact, offByOne, worse, worst);
  std::printf("not exact: buzzes (500 ms) %" PRId64 ", clicks %" PRId64 "\n", buzzesOver,
              clicksOver);
  return 0;
}
