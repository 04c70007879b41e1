// The tone generator behind a machine: a square wave at a frequency, on until switched off.
#pragma once

#include <cstdint>
#include <memory>

namespace temiros {

// The monotonic clock every switch is stamped with, in nanoseconds (std::chrono::steady_clock,
// which a time-scaling tool scales along with every wait).
int64_t MonotonicNs();

class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Each switch takes effect at its stamp on the MonotonicNs clock, rendered behind a small
  // fixed latency; a stamp may lie a little in the past (the nominal time of a late switch).
  virtual void SoundAt(int hz, int64_t atNs) = 0;
  virtual void NoSoundAt(int64_t atNs) = 0;
  // No switch comes before untilNs: the game waits for a key, or for the next second of the
  // clock. The device may be closed meanwhile, once what has sounded has been played; a key
  // that ends the wait early and sounds a tone opens it again.
  virtual void QuietUntil(int64_t untilNs) { (void)untilNs; }
  // A tone from onNs to offNs, both switches at once: a device may write it in one piece.
  virtual void SoundBetween(int hz, int64_t onNs, int64_t offNs) {
    SoundAt(hz, onNs);
    NoSoundAt(offNs);
  }
  // The same, at the moment they are made.
  void Sound(int hz) { SoundAt(hz, MonotonicNs()); }
  void NoSound() { NoSoundAt(MonotonicNs()); }
};

// The audio device's tone generator, or a silent one when there is no audio device.
std::unique_ptr<ToneOutput> OpenToneOutput();

}  // namespace temiros
