#include "platform/audio/tone_schedule.h"

#include <algorithm>

namespace temiros {
namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
// How far the placement of a tone's start may stray from the latency before it is corrected.
constexpr int64_t kDriftLimitNs = 2'000'000;

}  // namespace

ToneSchedule::ToneSchedule(int sampleRate, int64_t latencyNs)
    : sampleRate_(sampleRate), latencyNs_(latencyNs), driftLimit_(SamplesIn(kDriftLimitNs)) {}

// Whole seconds and the rest apart, so that a stream running for years does not overflow.
int64_t ToneSchedule::SamplesIn(int64_t ns) const {
  const int64_t rest = ns % kNsPerSecond * sampleRate_;
  const int64_t half = rest >= 0 ? kNsPerSecond / 2 : -kNsPerSecond / 2;
  return ns / kNsPerSecond * sampleRate_ + (rest + half) / kNsPerSecond;
}

int64_t ToneSchedule::NsIn(int64_t samples) const {
  return samples / sampleRate_ * kNsPerSecond +
         (samples % sampleRate_ * kNsPerSecond + sampleRate_ / 2) / sampleRate_;
}

void ToneSchedule::BeginBlock(int64_t nowNs, int64_t firstSample) {
  blockFirst_ = firstSample;
  origins_[nextOrigin_] = nowNs - NsIn(firstSample);
  nextOrigin_ = (nextOrigin_ + 1) % origins_.size();
  originCount_ = std::min(originCount_ + 1, origins_.size());
  origin_ = *std::min_element(origins_.begin(), origins_.begin() + originCount_);
}

ToneSwitch ToneSchedule::Place(const ToneEvent& event) {
  const int64_t target = SamplesIn(event.atNs + latencyNs_ - origin_);
  const bool starts = event.hz > 0 && !on_;
  int64_t sample = target;
  if (starts) {
    if (!chained_) chainNs_ = origin_ - latencyNs_;
    const int64_t chained = SamplesIn(event.atNs - chainNs_);
    sample = chained;
    // Take up the drift in the gap before the tone. A gap grows as much as needed; it shrinks
    // by at most half, so separate tones stay separate.
    const int64_t drift = target - chained;
    if (drift > driftLimit_) {
      sample = target;
    } else if (drift < -driftLimit_) {
      sample = std::max(target, chained - (chained - lastSample_) / 2);
    }
  } else if (chained_) {
    // Within a tone: its distance from the tone's start, rounded once.
    sample = toneSample_ + SamplesIn(event.atNs - toneNs_);
  }
  sample = std::max({sample, lastSample_, blockFirst_});
  if (starts && (!chained_ || sample != SamplesIn(event.atNs - chainNs_))) {
    chainNs_ = event.atNs - NsIn(sample);
  }
  if (starts) chained_ = true;
  if (event.hz > 0) {
    toneNs_ = event.atNs;
    toneSample_ = sample;
  }
  lastSample_ = sample;
  on_ = event.hz > 0;
  return {sample, event.hz};
}

int64_t ToneSchedule::SettledUntil(int64_t nowNs) const {
  int64_t settled = 0;
  if (on_) {
    // The next switch ends or changes the tone, at its distance from the tone's start.
    settled = toneSample_ + SamplesIn(nowNs - toneNs_);
  } else {
    // A tone's start, which the drift correction may bring forward by up to its limit.
    settled = SamplesIn(nowNs + latencyNs_ - origin_) - driftLimit_;
  }
  return std::max({settled, lastSample_, blockFirst_});
}

}  // namespace temiros
