#include "platform/audio/tone_render.h"

#include <algorithm>
#include <cmath>

namespace temiros {
namespace {

// PolyBLEP residuals of a step from -1 to +1 that lies within one sample of the current one:
// x in [0, 1) is the distance past the edge, x in (-1, 0] the distance before it, in samples.
double BlepAfter(double x) { return x + x - x * x - 1.0; }
double BlepBefore(double x) { return x * x + x + x + 1.0; }

}  // namespace

int64_t SampleAt(double seconds, int sampleRate) { return std::llround(seconds * sampleRate); }

ToneRenderer::ToneRenderer(int sampleRate) : sampleRate_(sampleRate) {}

void ToneRenderer::Switch(int hz) {
  if (hz < kLowestToneHz || 2 * static_cast<int64_t>(hz) >= sampleRate_) hz = 0;
  // The same tone switched on again goes on undisturbed; any other starts a fresh wave.
  if (hz == hz_) return;
  hz_ = hz;
  step_ = static_cast<double>(hz) / sampleRate_;
  // A tone starts high at the switch. The switch lies at the start of its sample's interval,
  // half a sample before the sample itself, so that a tone of n samples lasts exactly n sample
  // periods and edges at whole half-periods fall between samples instead of onto them.
  phase_ = 0.5 * step_;
  risen_ = false;
}

void ToneRenderer::Fill(std::span<float> out) {
  if (hz_ == 0) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  const double dt = step_;
  for (float& sample : out) {
    const double t = phase_;
    double v = t < 0.5 ? 1.0 : -1.0;
    // The rising edge at phase 0; the tone's first one is the gate, which stays hard.
    if (t < dt) {
      if (risen_) v += BlepAfter(t / dt);
    } else if (t > 1.0 - dt) {
      v += BlepBefore((t - 1.0) / dt);
    }
    // The falling edge at phase 0.5.
    double u = t + 0.5;
    if (u >= 1.0) u -= 1.0;
    if (u < dt) {
      v -= BlepAfter(u / dt);
    } else if (u > 1.0 - dt) {
      v -= BlepBefore((u - 1.0) / dt);
    }
    sample = static_cast<float>(v);
    phase_ += dt;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      risen_ = true;
    }
  }
}

size_t ToneRenderer::Render(std::span<const ToneSwitch> switches, int64_t first,
                            std::span<float> out) {
  const int64_t end = first + static_cast<int64_t>(out.size());
  size_t applied = 0;
  int64_t at = first;
  while (at < end) {
    while (applied < switches.size() && switches[applied].sample <= at) {
      Switch(switches[applied].hz);
      ++applied;
    }
    int64_t until = end;
    if (applied < switches.size()) until = std::min(end, switches[applied].sample);
    Fill(out.subspan(static_cast<size_t>(at - first), static_cast<size_t>(until - at)));
    at = until;
  }
  return applied;
}

std::vector<float> RenderTones(std::span<const ToneSwitch> switches, int64_t sampleCount,
                               int sampleRate) {
  std::vector<float> samples(static_cast<size_t>(std::max<int64_t>(sampleCount, 0)));
  ToneRenderer renderer(sampleRate);
  renderer.Render(switches, 0, samples);
  return samples;
}

}  // namespace temiros
