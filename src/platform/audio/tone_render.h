// The tone generator's renderer: timed switches in, mono samples out.
//
// A switch sets the tone from a sample index on: a frequency in Hz, or 0 for off. The tone is a
// square wave whose own edges are band-limited (PolyBLEP), so high tones do not alias; the
// switches themselves are hard gates, so a tone covers exactly the samples from its switch up
// to the next switch and its length is exact to the sample. The same renderer serves the audio
// device, block by block, and the tests, in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace temiros {

struct ToneSwitch {
  int64_t sample = 0;  // index of the first sample the switch applies to
  int hz = 0;          // 0: off
};

// The lowest tone the generator makes (a 16-bit divisor of the 1.19 MHz timer clock cannot go
// lower); a lower request, and one at or above half the sample rate, sounds as silence.
inline constexpr int kLowestToneHz = 19;

// The sample index nearest to a time in seconds.
int64_t SampleAt(double seconds, int sampleRate);

class ToneRenderer {
 public:
  explicit ToneRenderer(int sampleRate);

  // Renders out.size() samples starting at sample index `first`. Applies, in order, the leading
  // switches of `switches` (sorted by sample) that fall before the end of the block; a switch
  // whose sample has already passed takes effect at `first`. Returns how many it applied.
  size_t Render(std::span<const ToneSwitch> switches, int64_t first, std::span<float> out);

  // The frequency sounding now (0 when silent).
  int Hz() const { return hz_; }

 private:
  void Switch(int hz);
  void Fill(std::span<float> out);

  int sampleRate_;
  int hz_ = 0;
  double step_ = 0;     // phase advance per sample, in cycles
  double phase_ = 0;    // 0..1; the wave is high on [0, 0.5) and low on [0.5, 1)
  bool risen_ = false;  // a rising edge lies behind the current phase (not only the gate)
};

// Renders `sampleCount` samples from silence at sample 0, amplitude 1.
std::vector<float> RenderTones(std::span<const ToneSwitch> switches, int64_t sampleCount,
                               int sampleRate);

}  // namespace temiros
