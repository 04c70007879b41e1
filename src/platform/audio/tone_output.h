// The tone generator behind a machine: a square wave at a frequency, on until switched off.
#pragma once

#include <memory>

namespace temiros {

class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Each switch takes effect at the moment it is made, rendered behind a small fixed latency.
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
};

// The audio device's tone generator, or a silent one when there is no audio device.
std::unique_ptr<ToneOutput> OpenToneOutput();

}  // namespace temiros
