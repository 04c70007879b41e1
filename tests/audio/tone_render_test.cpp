#include "platform/audio/tone_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/wave_analysis.h"

namespace temiros {
namespace {

constexpr int kRate = 48000;

int64_t At(double ms, int sampleRate = kRate) { return SampleAt(ms / 1000.0, sampleRate); }

// One tone from its switch to the switch that ends it: exactly those samples sound, the first
// of them high, at the tone's frequency.
struct ToneCase {
  const char* name;
  int hz;
  double startMs;
  double lengthMs;
  int sampleRate;
};

constexpr ToneCase kTones[] = {
    {"click", 1000, 3.0, 1.0, kRate},
    {"click of two units", 1000, 0.4, 2.0, kRate},
    {"beep", 500, 7.3, 100.0, kRate},
    {"buzz", 25, 10.0, 500.0, kRate},
    {"chime's high note", 2001, 1.1, 201.0, kRate},
    {"click at 44.1 kHz", 1000, 3.0, 1.0, 44100},
    {"buzz at 44.1 kHz", 25, 1.3, 500.0, 44100},
    {"lowest tone", kLowestToneHz, 2.0, 300.0, kRate},
};

TEST(ToneRender, EachToneSoundsExactlyItsLengthAtItsFrequency) {
  for (const ToneCase& c : kTones) {
    SCOPED_TRACE(c.name);
    const int64_t on = At(c.startMs, c.sampleRate);
    const int64_t off = At(c.startMs + c.lengthMs, c.sampleRate);
    const ToneSwitch switches[] = {{on, c.hz}, {off, 0}};
    const std::vector<float> samples = RenderTones(switches, off + c.sampleRate / 50, c.sampleRate);

    const std::vector<SoundRun> runs = FindRuns<float>(samples);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, on);
    EXPECT_EQ(runs[0].end, off);
    EXPECT_NEAR(static_cast<double>(runs[0].Length()), c.lengthMs / 1000.0 * c.sampleRate, 1.0);
    EXPECT_EQ(samples[static_cast<size_t>(on)], 1.0f);
    EXPECT_NEAR(SquareHz<float>(samples, on, off, c.sampleRate), c.hz, c.hz * 0.002);
  }
}

TEST(ToneRender, RequestsOutsideTheGeneratorsRangeAreSilent) {
  constexpr struct {
    int hz;
    const char* why;
  } kSilent[] = {
      {0, "off"},
      {-25, "negative"},
      {kLowestToneHz - 1, "below the lowest tone"},
      {kRate / 2, "at half the sample rate"},
      {30000, "above half the sample rate"},
  };
  for (const auto& c : kSilent) {
    SCOPED_TRACE(c.why);
    const ToneSwitch switches[] = {{10, c.hz}};
    const std::vector<float> samples = RenderTones(switches, 2000, kRate);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return v == 0; }));
  }
}

// The chime: three notes back to back, each switch starting the next note without a gap.
TEST(ToneRender, ChimeNotesFollowEachOtherWithoutAGap) {
  constexpr struct {
    int hz;
    double ms;
  } kNotes[] = {{499, 99}, {2001, 201}, {999, 299}};
  std::vector<ToneSwitch> switches;
  std::vector<int64_t> starts;
  double ms = 5.0;
  for (const auto& note : kNotes) {
    starts.push_back(At(ms));
    switches.push_back({At(ms), note.hz});
    ms += note.ms;
  }
  const int64_t off = At(ms);
  switches.push_back({off, 0});
  starts.push_back(off);
  const std::vector<float> samples = RenderTones(switches, off + 1000, kRate);

  const std::vector<SoundRun> runs = FindRuns<float>(samples, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, starts.front());
  EXPECT_EQ(runs[0].end, off);
  EXPECT_EQ(runs[0].Length(), At(599));
  for (size_t i = 0; i < std::size(kNotes); ++i) {
    SCOPED_TRACE(kNotes[i].hz);
    EXPECT_EQ(samples[static_cast<size_t>(starts[i])], 1.0f);
    EXPECT_NEAR(static_cast<double>(starts[i + 1] - starts[i]), kNotes[i].ms * kRate / 1000, 1.0);
    EXPECT_NEAR(SquareHz<float>(samples, starts[i], starts[i + 1], kRate), kNotes[i].hz,
                kNotes[i].hz * 0.002);
  }
}

TEST(ToneRender, ToneLeftOnSoundsUntilTheNextSoundOperation) {
  // Nothing switches it off: it sounds to the last sample rendered.
  const ToneSwitch leftOn[] = {{480, 500}};
  const std::vector<float> alone = RenderTones(leftOn, kRate, kRate);
  const std::vector<SoundRun> runs = FindRuns<float>(alone);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 480);
  EXPECT_EQ(runs[0].end, kRate);
  EXPECT_NEAR(SquareHz<float>(alone, 480, kRate, kRate), 500, 1);

  // The next Sound takes over at its own sample, with a fresh wave of its own.
  const ToneSwitch replaced[] = {{480, 500}, {2890, 1000}, {2938, 0}};
  const std::vector<float> samples = RenderTones(replaced, 4000, kRate);
  const std::vector<SoundRun> both = FindRuns<float>(samples, 1);
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both[0].first, 480);
  EXPECT_EQ(both[0].end, 2938);
  EXPECT_NEAR(SquareHz<float>(samples, 480, 2890, kRate), 500, 1);
  EXPECT_EQ(samples[2890], 1.0f);
  EXPECT_NEAR(SquareHz<float>(samples, 2890, 2938, kRate), 1000, 2);
}

TEST(ToneRender, SameToneSwitchedOnAgainGoesOnUndisturbed) {
  const ToneSwitch once[] = {{100, 1000}, {5000, 0}};
  const ToneSwitch again[] = {{100, 1000}, {133, 1000}, {2400, 1000}, {5000, 0}};
  EXPECT_EQ(RenderTones(once, 6000, kRate), RenderTones(again, 6000, kRate));
}

// The device renders in blocks of its own size; the stream must not depend on it.
TEST(ToneRender, BlocksOfAnySizeRenderTheSameStream) {
  const ToneSwitch switches[] = {{240, 1000}, {288, 0},     {1000, 25}, {1000, 2001},
                                 {5000, 499}, {9999, 999},  {10000, 0}, {12000, 500},
                                 {12001, 0},  {12002, 500}, {30000, 0}};
  const std::vector<float> whole = RenderTones(switches, 32000, kRate);
  for (const size_t block : {1, 7, 64, 256, 441, 4801}) {
    SCOPED_TRACE(block);
    ToneRenderer renderer(kRate);
    std::vector<float> samples(whole.size());
    size_t next = 0;
    for (size_t first = 0; first < samples.size(); first += block) {
      const size_t n = std::min(block, samples.size() - first);
      next += renderer.Render(std::span(switches).subspan(next), static_cast<int64_t>(first),
                              std::span(samples).subspan(first, n));
    }
    EXPECT_EQ(next, std::size(switches));
    EXPECT_EQ(samples, whole);
  }
}

TEST(ToneRender, SwitchAlreadyDueTakesEffectAtTheBlockStart) {
  ToneRenderer renderer(kRate);
  const ToneSwitch switches[] = {{100, 1000}, {300, 0}, {900, 500}};
  std::vector<float> block(256);
  // The block starts at 200, after the first switch was due: the tone starts there, fresh.
  EXPECT_EQ(renderer.Render(switches, 200, block), 2u);
  EXPECT_EQ(block[0], 1.0f);
  const std::vector<SoundRun> runs = FindRuns<float>(block);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 0);
  EXPECT_EQ(runs[0].end, 100);
  EXPECT_EQ(renderer.Hz(), 0);
}

// The square's edges are band-limited: harmonics above half the sample rate, which a plain
// square folds back into the audible band (the highest at -22 dB for this tone), stay far down.
TEST(ToneRender, HighToneHardlyAliases) {
  constexpr int kHz = 2001;
  const ToneSwitch switches[] = {{0, kHz}};
  const std::vector<float> second = RenderTones(switches, kRate, kRate);  // whole cycles only
  const double fundamental = Amplitude<float>(second, kHz, kRate);
  EXPECT_NEAR(fundamental, 4 / std::numbers::pi, 0.02);
  // Still a square wave: the odd harmonics below half the sample rate keep about 1/k.
  EXPECT_NEAR(Amplitude<float>(second, 3 * kHz, kRate) / fundamental, 1.0 / 3, 0.03);
  EXPECT_NEAR(Amplitude<float>(second, 5 * kHz, kRate) / fundamental, 1.0 / 5, 0.03);

  double worst = -200, worstAudible = -200;
  for (int k = 13; k < 400; k += 2) {  // 13 x 2001 Hz is the first harmonic above 24 kHz
    int64_t alias = int64_t{k} * kHz % kRate;
    if (alias > kRate / 2) alias = kRate - alias;
    if (alias % kHz == 0) continue;  // folds onto a true harmonic
    const double db =
        20 * std::log10(Amplitude<float>(second, static_cast<double>(alias), kRate) / fundamental);
    worst = std::max(worst, db);
    if (alias < 16000) worstAudible = std::max(worstAudible, db);
  }
  EXPECT_LT(worst, -30.0);
  EXPECT_LT(worstAudible, -40.0);
}

}  // namespace
}  // namespace temiros
