// The tone generator on the audio device, through SDL2's audio subsystem.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/audio/tone_output.h"

namespace temiros {

struct SdlToneOptions {
  const char* driver = nullptr;  // an SDL audio driver by name; SDL's own choice when null
  int sampleRate = 48000;        // asked for; the device's own rate is taken if it differs
  int bufferSamples = 256;       // samples per callback
  int latencyMs = 20;            // from a switch to the block that renders it
  // Called on the audio thread after each block with the time the block was asked for, its
  // first sample (counted over every opening of the device), its samples and the sample rate
  // (for measuring the device).
  std::function<void(int64_t nowNs, int64_t firstSample, std::span<const int16_t> samples,
                     int sampleRate)>
      onBlock;
};

// The device's tone generator, or null when there is no audio device or SDL2 was not built in.
// Opening prints nothing and installs no signal handler. The device is closed after two seconds
// without sound and opened again for the next tone.
std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions& options = {});

}  // namespace temiros
