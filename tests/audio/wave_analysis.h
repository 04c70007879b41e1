// Measuring rendered tones: where they sound, at what frequency, and how strong a component is.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace temiros {

// A stretch of sound: samples [first, end).
struct SoundRun {
  int64_t first = 0;
  int64_t end = 0;
  int64_t Length() const { return end - first; }
};

// The stretches of sound, split where at least minGap samples in a row are silent (a
// band-limited edge may put a single sample at zero inside a tone).
template <typename Sample>
std::vector<SoundRun> FindRuns(std::span<const Sample> samples, int64_t minGap = 4) {
  std::vector<SoundRun> runs;
  int64_t zeros = minGap;
  for (int64_t i = 0; i < static_cast<int64_t>(samples.size()); ++i) {
    if (samples[static_cast<size_t>(i)] == 0) {
      ++zeros;
      continue;
    }
    if (runs.empty() || zeros >= minGap) {
      runs.push_back({i, i + 1});
    } else {
      runs.back().end = i + 1;
    }
    zeros = 0;
  }
  return runs;
}

// The frequency of a square wave that sounds on [first, end) and starts high at its switch,
// half a sample before `first`: a least-squares fit of its sign changes (each placed between
// its two samples by linear interpolation) as whole half-periods after the start. 0 when the
// tone is too short to change sign.
template <typename Sample>
double SquareHz(std::span<const Sample> samples, int64_t first, int64_t end, int sampleRate) {
  const double start = static_cast<double>(first) - 0.5;
  double sumKX = 0, sumKK = 0;
  int k = 0;
  int64_t last = -1;  // the last sample that was not zero
  for (int64_t i = first; i < end; ++i) {
    const double b = samples[static_cast<size_t>(i)];
    if (b == 0) continue;
    if (last >= 0) {
      const double a = samples[static_cast<size_t>(last)];
      if ((a > 0) != (b > 0)) {
        ++k;
        const double crossing =
            static_cast<double>(last) + static_cast<double>(i - last) * a / (a - b);
        sumKX += k * (crossing - start);
        sumKK += static_cast<double>(k) * k;
      }
    }
    last = i;
  }
  if (k == 0) return 0;
  const double halfPeriod = sumKX / sumKK;
  return sampleRate / (2 * halfPeriod);
}

// The amplitude of the component at hz over the whole span (Goertzel); exact for a whole
// number of cycles of every component in the span.
template <typename Sample>
double Amplitude(std::span<const Sample> samples, double hz, int sampleRate) {
  const double w = 2 * std::numbers::pi * hz / sampleRate;
  const double c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (const Sample x : samples) {
    const double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double re = s1 - s2 * std::cos(w);
  const double im = s2 * std::sin(w);
  return 2 * std::hypot(re, im) / static_cast<double>(samples.size());
}

}  // namespace temiros
