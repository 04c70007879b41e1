// Places the game's tone switches, stamped with a monotonic clock, onto the audio stream.
//
// The audio callback renders block after block; each block tells the schedule when it was
// asked for and which sample it starts at. A tone that starts after silence goes to the sample
// that will be asked for a fixed latency after its Sound, so nothing of it is lost to the
// block size. The switches within a tone (the next note, the NoSound) keep exactly their
// distances in time from the tone's start, so a 1 ms click is 1 ms of samples whatever the
// blocks, and the callbacks' jitter never changes a length. The stream's clock and the
// monotonic clock drift apart slowly; the schedule takes up the drift only in silence, when a
// tone starts, by stretching or shortening the gap before it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/tone_render.h"

namespace temiros {

struct ToneEvent {
  int64_t atNs = 0;  // monotonic time of the switch
  int hz = 0;        // 0: off
};

class ToneSchedule {
 public:
  ToneSchedule(int sampleRate, int64_t latencyNs);

  // A block is about to be rendered: the monotonic time now and the block's first sample.
  void BeginBlock(int64_t nowNs, int64_t firstSample);
  // The same for a device that is handed samples ahead, at times of its writer's choosing
  // rather than at its own pace: the block's time says nothing about the device's clock, which
  // stays the one taken at the first block.
  void ContinueBlock(int64_t firstSample) { blockFirst_ = firstSample; }

  // The sample a switch takes effect at: never before the current block, never before the
  // switch placed before it. Events come in the order they were made.
  ToneSwitch Place(const ToneEvent& event);

  // The first sample that a switch made at nowNs or later can be placed at: the samples before
  // it are final, and a device that takes samples ahead of its blocks may have them rendered.
  int64_t SettledUntil(int64_t nowNs) const;

 private:
  int64_t SamplesIn(int64_t ns) const;
  int64_t NsIn(int64_t samples) const;

  int sampleRate_;
  int64_t latencyNs_;
  int64_t driftLimit_;  // samples a tone's start may stray from the latency before it is set back
  int64_t blockFirst_ = 0;
  // The monotonic time at which sample 0 would have been asked for, by each of the recent
  // blocks; the earliest of them is the one a late callback cannot have spoiled.
  std::array<int64_t, 32> origins_{};
  size_t originCount_ = 0;
  size_t nextOrigin_ = 0;
  int64_t origin_ = 0;
  // Tones after silence start at the sample (time - chainNs_) at the sample rate; the drift
  // corrections move chainNs_.
  bool chained_ = false;
  int64_t chainNs_ = 0;
  int64_t toneNs_ = 0;  // the latest Sound, and the sample it was placed at
  int64_t toneSample_ = 0;
  int64_t lastSample_ = 0;
  bool on_ = false;
};

}  // namespace temiros
