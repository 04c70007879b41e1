// The tone generator on a PulseAudio server, through libpulse directly.
//
// SDL's audio keeps a thread awake for every block while its device is open, and connects to
// the server afresh at every opening. Here one connection is kept for the run, with one stream
// that is corked while nothing sounds: between the tones no thread of the generator wakes, and
// a tone after a silence starts as soon as the stream is uncorked. While it sounds, the stream
// is written at the switches, not at the server's requests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/audio/tone_output.h"

namespace temiros {

struct PulseToneOptions {
  const char* server = nullptr;  // the server's address; libpulse's own choice when null
  int sampleRate = 48000;        // asked for; the server's own rate is taken if it differs
  int latencyMs = 20;            // from a switch to the sample it takes effect at
  int sinkMs = 5;                // asked of the sink: how far ahead of playing it mixes
  int aheadMs = 100;             // the sound as it goes on, written beyond the settled samples
  int connectMs = 1000;          // a server that has not taken the stream by then is not used
  // Called on the generator's thread after each write with the time its first sample is due
  // by the stream's clock (for the first write after a silence, the time it was made), its
  // first sample, its samples and the sample rate (for measuring the device). A write replaces
  // what was written from its first sample on.
  std::function<void(int64_t nowNs, int64_t firstSample, std::span<const int16_t> samples,
                     int sampleRate)>
      onBlock;
};

// What plays the tones when no PulseAudio server takes them.
using ToneFallback = std::function<std::unique_ptr<ToneOutput>()>;

// The generator on the server, or null where libpulse is not installed (or not built in). It
// connects on a thread of its own: neither this call nor any switch waits for the server. When
// the server cannot be reached, does not answer within the connection time, or goes away, the
// next switch opens `fallback` and every switch from then on, with those still waiting, goes
// there. Nothing is printed and no signal handler installed.
std::unique_ptr<ToneOutput> OpenPulseToneOutput(const PulseToneOptions& options,
                                                ToneFallback fallback);

}  // namespace temiros
