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
  int idleCloseMs = 2000;        // the device is closed after this long without sound
  // Called on the audio thread after each block with the time the block was asked for, its
  // first sample (counted over every opening of the device), its samples and the sample rate
  // (for measuring the device).
  std::function<void(int64_t nowNs, int64_t firstSample, std::span<const int16_t> samples,
                     int sampleRate)>
      onBlock;
};

// The device's tone generator, or null when SDL2 was not built in. It starts SDL's audio, and
// opens and closes the device, on a thread of its own: neither this call nor any switch waits
// for the device, so a device that stalls never holds the game, and without a device every
// tone is dropped. Nothing is printed and no signal handler installed. The device is open only
// around the tones: opened for the first tone after a silence, closed once nothing has sounded
// for the idle time. Destroying the generator waits for the device's closing for at most a
// fraction of a second.
std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions& options = {});

}  // namespace temiros
