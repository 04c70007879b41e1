#include "platform/audio/pulse_tone_output.h"

namespace temiros {

// Windows has no PulseAudio server to talk to.
std::unique_ptr<ToneOutput> OpenPulseToneOutput(const PulseToneOptions&, ToneFallback) {
  return nullptr;
}

}  // namespace temiros
