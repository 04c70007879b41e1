#include "platform/audio/tone_output.h"

#include <chrono>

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

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput() {
  if (auto device = OpenSdlToneOutput()) return device;
  return std::make_unique<SilentToneOutput>();
}

}  // namespace temiros
