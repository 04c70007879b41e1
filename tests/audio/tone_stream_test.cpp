#include "platform/audio/tone_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace temiros {
namespace {

constexpr int kRate = 48000;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t kT0 = 1'000 * kMs;

// A writer that hands the device samples ahead, as the PulseAudio output does: at each write it
// renders what no later switch can change and the sound as it goes on after that, and the next
// write replaces what was written ahead from its own first sample on.
struct AheadWriter {
  ToneStream stream;
  std::vector<int16_t> device;  // what the device holds, write over write
  bool fresh = true;

  AheadWriter() { stream.Restart(kRate, 20 * kMs); }

  void Write(int64_t nowNs, std::vector<ToneEvent> events, int64_t aheadSamples) {
    const int64_t first = stream.Position();
    if (fresh) {
      stream.Begin(nowNs, events);
      fresh = false;
    } else {
      stream.Continue(nowNs, events);
    }
    std::vector<int16_t> block(static_cast<size_t>(stream.Settled(nowNs) + aheadSamples));
    const std::span<int16_t> all(block);
    const auto settled = static_cast<size_t>(stream.Settled(nowNs));
    stream.Render(all.first(settled));
    stream.RenderAhead(all.subspan(settled));
    device.resize(static_cast<size_t>(first));
    device.insert(device.end(), block.begin(), block.end());
  }

  // The sounding stretches of the device's samples: first sample and length.
  std::vector<std::pair<int64_t, int64_t>> Runs() const {
    std::vector<std::pair<int64_t, int64_t>> runs;
    for (int64_t i = 0; i < static_cast<int64_t>(device.size()); ++i) {
      if (device[static_cast<size_t>(i)] == 0) continue;
      if (runs.empty() || i - (runs.back().first + runs.back().second) > 16) {
        runs.emplace_back(i, 1);
      } else {
        runs.back().second = i + 1 - runs.back().first;
      }
    }
    return runs;
  }
};

// What is rendered ahead is exactly what the stream then renders when no switch has come (so
// writing it ahead changes nothing), rendering ahead uses nothing up, and a switch made later is
// written over it from its own sample: a beep and a click after it keep their lengths and their
// distance, and the sound after the last switch is silence from the switch's sample on.
TEST(ToneStream, WhatIsWrittenAheadIsWhatSoundsUntilTheNextSwitch) {
  AheadWriter w;
  w.Write(kT0, {{kT0, 500}}, 4800);
  const std::vector<int16_t> firstWrite = w.device;
  std::vector<int16_t> again(100);
  w.stream.RenderAhead(again);
  std::vector<int16_t> onceMore(100);
  w.stream.RenderAhead(onceMore);
  EXPECT_EQ(again, onceMore) << "rendering ahead used something up";
  EXPECT_EQ(w.stream.QuietFrom(), -1) << "the tone goes on";

  w.Write(kT0 + 8 * kMs, {}, 4800);  // more of the tone, no switch
  ASSERT_GE(firstWrite.size(), 1200u);
  EXPECT_EQ(std::vector<int16_t>(w.device.begin(), w.device.begin() + 1200),
            std::vector<int16_t>(firstWrite.begin(), firstWrite.begin() + 1200))
      << "what was written ahead differs from what was rendered when nothing switched";

  w.Write(kT0 + 15 * kMs, {{kT0 + 15 * kMs, 0}}, 4800);
  const int64_t beepEnd = 960 + 720;  // 20 ms of latency, then 15 ms of tone
  EXPECT_EQ(w.stream.QuietFrom(), beepEnd);
  w.Write(kT0 + 25 * kMs, {{kT0 + 25 * kMs, 1000}}, 4800);
  w.Write(kT0 + 27 * kMs, {{kT0 + 27 * kMs, 0}}, 4800);

  const auto runs = w.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], std::make_pair(int64_t{960}, int64_t{720}));
  EXPECT_EQ(runs[1], std::make_pair(int64_t{960 + 1200}, int64_t{96}));
}

}  // namespace
}  // namespace temiros
