#include "platform/audio/tone_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace temiros {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t kLatencyNs = 20 * kMs;

// A simulated audio device: it asks for block after block at its own pace (1.0 keeps time
// with the monotonic clock; 1.05 plays 5 % more samples per second), each callback late by up
// to `jitterNs`; once, at stallAtNs, it stops for stallNs (an underrun) and goes on from the
// same sample. Every switch made before a callback is placed in it, as the real callback takes
// the queue.
struct Device {
  double pace = 1.0;
  int64_t jitterNs = 0;
  int64_t stallAtNs = 0;
  int64_t stallNs = 0;
  int64_t startNs = 1'000 * kMs;

  // The monotonic time at which the device, on time, asks for a sample.
  double AskedNs(int64_t sample) const {
    const double ns =
        static_cast<double>(startNs) + static_cast<double>(sample) * 1e9 / (kRate * pace);
    return stallNs > 0 && ns >= static_cast<double>(stallAtNs) ? ns + static_cast<double>(stallNs)
                                                               : ns;
  }

  std::vector<ToneSwitch> Place(const std::vector<ToneEvent>& events) const {
    ToneSchedule schedule(kRate, kLatencyNs);
    std::vector<ToneSwitch> placed;
    uint32_t seed = 7;
    size_t next = 0;
    for (int64_t first = 0; next < events.size(); first += kBlock) {
      seed = seed * 1103515245u + 12345u;
      const int64_t late = jitterNs > 0 ? static_cast<int64_t>((seed >> 8) % jitterNs) : 0;
      const int64_t nowNs = std::llround(AskedNs(first)) + late;
      schedule.BeginBlock(nowNs, first);
      for (; next < events.size() && events[next].atNs <= nowNs; ++next) {
        placed.push_back(schedule.Place(events[next]));
      }
    }
    return placed;
  }
};

// Clicks as the game makes them: 1 ms (or a little more, as a sleep overshoots) of 1000 Hz,
// then a gap of 2..9 ms; every tenth a 500 ms buzz instead.
std::vector<ToneEvent> Clicks(int count, int64_t fromNs) {
  std::vector<ToneEvent> events;
  uint32_t seed = 99;
  int64_t t = fromNs;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const bool buzz = i % 10 == 9;
    events.push_back({t, buzz ? 25 : 1000});
    t += buzz ? 500 * kMs : kMs + (seed >> 8) % 90'000;
    events.push_back({t, 0});
    t += 2 * kMs + (seed >> 12) % (7 * kMs);
  }
  return events;
}

int64_t Samples(int64_t ns) { return std::llround(static_cast<double>(ns) * kRate / 1e9); }

struct Measured {
  int wrongLengths = 0;  // tones whose length is not their duration rounded to a sample
  int mergedTones = 0;   // tones that start where the one before them ends
  double minLatencyMs = 1e9;
  double maxLatencyMs = -1e9;
};

// The placements of the clicks on a device; tones starting before fromNs are not counted in
// the latency.
Measured Measure(const Device& device, const std::vector<ToneEvent>& events,
                 const std::vector<ToneSwitch>& placed, int64_t fromNs = 0) {
  Measured m;
  for (size_t i = 0; i + 1 < events.size(); i += 2) {
    const int64_t length = placed[i + 1].sample - placed[i].sample;
    // The file driver that runs fast plays a 500 ms buzz in 478 ms, so a buzz's end can fall
    // into a block already played; clicks are short enough for every device.
    const bool tooLongForThePace = events[i].hz == 25 && device.pace > 1.01;
    if (length != Samples(events[i + 1].atNs - events[i].atNs) && !tooLongForThePace) {
      ++m.wrongLengths;
    }
    if (i >= 2 && placed[i].sample <= placed[i - 1].sample) ++m.mergedTones;
    if (events[i].atNs < fromNs) continue;
    const double latencyMs =
        (device.AskedNs(placed[i].sample) - static_cast<double>(events[i].atNs)) / 1e6;
    m.minLatencyMs = std::min(m.minLatencyMs, latencyMs);
    m.maxLatencyMs = std::max(m.maxLatencyMs, latencyMs);
  }
  return m;
}

struct DeviceCase {
  const char* name;
  Device device;
  double minLatencyMs;
  double maxLatencyMs;
};

// A real device keeps time to within a fraction of a per mille; SDL's file driver runs a few
// per cent fast or slow. On a slow clock a 500 ms buzz ends late by the pace's error times its
// length, and the gaps after it take that back a little at a time.
const DeviceCase kDevices[] = {
    {"steady", {1.0}, 19.989, 20.011},  // half a sample either way
    {"late callbacks", {1.0, 3 * kMs}, 19.9, 20.011},
    {"fast clock", {1.0002, kMs}, 17.7, 20.1},
    {"slow clock", {0.9998, kMs}, 19.9, 22.3},
    {"file driver, fast", {1.0455}, 17.5, 20.1},
    {"file driver, slow", {0.985}, 19.9, 32.0},
};

TEST(ToneSchedule, TonesKeepTheirLengthsAndTheLatencyStaysNearItsSetting) {
  const std::vector<ToneEvent> events = Clicks(2000, 1'100 * kMs);
  for (const DeviceCase& c : kDevices) {
    SCOPED_TRACE(c.name);
    const std::vector<ToneSwitch> placed = c.device.Place(events);
    ASSERT_EQ(placed.size(), events.size());
    const Measured m = Measure(c.device, events, placed);
    EXPECT_EQ(m.wrongLengths, 0);
    EXPECT_EQ(m.mergedTones, 0);
    EXPECT_GE(m.minLatencyMs, c.minLatencyMs);
    EXPECT_LE(m.maxLatencyMs, c.maxLatencyMs);
  }
}

// After an underrun the stream is behind by the stall; the tones keep their lengths, and once
// the stalled blocks are out of the schedule's view the gaps take the delay back.
TEST(ToneSchedule, LatencyRecoversAfterAStall) {
  const Device device{1.0, kMs, 3'000 * kMs, 50 * kMs};
  const std::vector<ToneEvent> events = Clicks(1000, 1'100 * kMs);
  const std::vector<ToneSwitch> placed = device.Place(events);
  ASSERT_EQ(placed.size(), events.size());
  const Measured all = Measure(device, events, placed);
  EXPECT_EQ(all.wrongLengths, 0);
  EXPECT_EQ(all.mergedTones, 0);
  EXPECT_LE(all.maxLatencyMs, 20.0 + 50.0 + 0.1);
  // Back within the 2 ms the schedule lets a tone's start stray before it corrects it.
  const Measured settled = Measure(device, events, placed, 6'000 * kMs);
  EXPECT_GE(settled.minLatencyMs, 18.0);
  EXPECT_LE(settled.maxLatencyMs, 22.0);
}

TEST(ToneSchedule, ChimeNotesKeepTheirLengthsAcrossBlocks) {
  const int64_t t0 = 1'050 * kMs;
  const std::vector<ToneEvent> chime = {
      {t0, 499}, {t0 + 99 * kMs, 2001}, {t0 + 300 * kMs, 999}, {t0 + 599 * kMs, 0}};
  const std::vector<ToneSwitch> placed = Device{1.0, 2 * kMs}.Place(chime);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[1].sample - placed[0].sample, Samples(99 * kMs));
  EXPECT_EQ(placed[2].sample - placed[1].sample, Samples(201 * kMs));
  EXPECT_EQ(placed[3].sample - placed[2].sample, Samples(299 * kMs));
}

// A device that takes samples ahead of its blocks (a sound server asks for as much as its
// buffer has room for) may have every sample before SettledUntil rendered: no switch made
// later lands before it. The clicks and buzzes on every device, blocks of 10 ms with a first
// one of 20 ms, and the bound looked at before each block's switches are placed.
TEST(ToneSchedule, NoLaterSwitchLandsBeforeTheSettledSample) {
  const std::vector<ToneEvent> events = Clicks(1000, 1'100 * kMs);
  const int64_t block = Samples(10 * kMs);
  for (const DeviceCase& c : kDevices) {
    SCOPED_TRACE(c.name);
    ToneSchedule schedule(kRate, kLatencyNs);
    size_t next = 0;
    int early = 0;
    int64_t settled = 0;
    int64_t first = 0;
    uint32_t seed = 3;
    while (next < events.size()) {
      seed = seed * 1103515245u + 12345u;
      const int64_t late = c.device.jitterNs > 0 ? (seed >> 8) % c.device.jitterNs : 0;
      const int64_t nowNs = std::llround(c.device.AskedNs(first)) + late;
      schedule.BeginBlock(nowNs, first);
      for (; next < events.size() && events[next].atNs <= nowNs; ++next) {
        if (schedule.Place(events[next]).sample < settled) ++early;
      }
      settled = schedule.SettledUntil(nowNs);
      EXPECT_GE(settled, first);
      first += first == 0 ? 2 * block : block;
    }
    EXPECT_EQ(early, 0);
  }
}

// A switch that waited in the queue longer than the latency (the device runs fast and a tone
// ran long) takes effect at the start of the block, never in samples already played; the next
// tone goes a latency ahead again.
TEST(ToneSchedule, OverdueSwitchTakesEffectAtTheBlockStart) {
  ToneSchedule schedule(kRate, kLatencyNs);
  const int64_t t0 = 1'000 * kMs;
  schedule.BeginBlock(t0, 0);
  EXPECT_EQ(schedule.Place({t0, 1000}).sample, Samples(kLatencyNs));
  // The device has played 30 ms of samples more than the clock says.
  schedule.BeginBlock(t0 + 30 * kMs, Samples(60 * kMs));
  const ToneSwitch off = schedule.Place({t0 + 29 * kMs, 0});
  const ToneSwitch next = schedule.Place({t0 + 29 * kMs, 500});
  EXPECT_EQ(off.sample, Samples(60 * kMs));
  EXPECT_EQ(next.sample, Samples((60 + 29 + 20 - 30) * kMs));
  EXPECT_EQ(schedule.Place({t0 + 31 * kMs, 0}).sample - next.sample, Samples(2 * kMs));
}

}  // namespace
}  // namespace temiros
