// The samples a device plays, block by block: the game's switches placed on the stream by the
// schedule and rendered by the renderer, as 16-bit samples at a comfortable level. Every audio
// device of the tone generator feeds its blocks from one of these.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/tone_render.h"
#include "platform/audio/tone_schedule.h"

namespace temiros {

class ToneStream {
 public:
  ToneStream();

  // The device starts (again) at this sample rate: a clock of its own, nothing pending. The
  // sample count goes on from where it was.
  void Restart(int sampleRate, int64_t latencyNs);

  // A block is asked for at nowNs: places `events` (the switches made since the block before,
  // in the order they were made). A tone that reaches the device long after it was switched on
  // is dropped instead of sounding late.
  void Begin(int64_t nowNs, std::span<const ToneEvent> events);
  // The same for a device that is handed samples ahead at times of the writer's choosing: the
  // switches are placed on the clock taken at the first block since the start.
  void Continue(int64_t nowNs, std::span<const ToneEvent> events);
  // How many samples from Position() on no switch made from nowNs on can change.
  int64_t Settled(int64_t nowNs) const;
  // Renders the block begun, out.size() samples from Position() on.
  void Render(std::span<int16_t> out);
  // Renders out.size() samples from Position() on as they sound if no other switch comes:
  // what a device is given ahead, to be written over when one does. Nothing is used up.
  void RenderAhead(std::span<int16_t> out);
  // Begin and Render: the block the device asks for at nowNs.
  void Fill(int64_t nowNs, std::span<const ToneEvent> events, std::span<int16_t> out) {
    Begin(nowNs, events);
    Render(out);
  }

  // A tone sounds, or placed switches wait to be rendered.
  bool Sounding() const { return sounding_; }
  // The first sample from which on nothing sounds unless another switch comes; -1 while a
  // tone goes on.
  int64_t QuietFrom() const;
  // The last Fill placed or applied a switch, or rendered sound.
  bool Active() const { return active_; }
  // The index of the next block's first sample, counted over every start.
  int64_t Position() const { return position_; }
  int SampleRate() const { return sampleRate_; }

 private:
  void Place(int64_t nowNs, std::span<const ToneEvent> events);

  int sampleRate_ = 0;
  std::optional<ToneSchedule> schedule_;
  std::optional<ToneRenderer> renderer_;
  std::vector<ToneSwitch> pending_;  // placed, not yet rendered
  std::vector<int64_t> pendingNs_;   // the stamp of each of them
  std::vector<float> block_;
  int64_t position_ = 0;
  bool sounding_ = false;
  bool active_ = false;
  bool placed_ = false;  // the block begun placed switches
};

}  // namespace temiros
