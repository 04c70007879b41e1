#include "platform/audio/tone_output.h"

#include <chrono>
#include <cstdlib>

#include "platform/audio/pulse_tone_output.h"
#include "platform/audio/sdl_tone_output.h"

namespace temiros {

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

// Without an audio device the program runs as it would with one, only silent.
class SilentToneOutput : public ToneOutput {
 public:
  void SoundAt(int, int64_t) override {}
  void NoSoundAt(int64_t) override {}
};

std::unique_ptr<ToneOutput> OpenSdlOrSilentToneOutput() {
  if (auto device = OpenSdlToneOutput()) return device;
  return std::make_unique<SilentToneOutput>();
}

}  // namespace

// A PulseAudio server is talked to directly, SDL's audio is the fallback where there is none.
// An audio driver named for SDL is the user's choice: then SDL's audio plays the tones.
std::unique_ptr<ToneOutput> OpenToneOutput() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver == nullptr || *driver == '\0') {
    if (auto pulse = OpenPulseToneOutput({}, &OpenSdlOrSilentToneOutput)) return pulse;
  }
  return OpenSdlOrSilentToneOutput();
}

}  // namespace temiros
