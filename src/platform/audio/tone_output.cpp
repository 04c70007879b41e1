#include "platform/audio/tone_output.h"

#include "platform/audio/sdl_tone_output.h"

namespace temiros {
namespace {

// Without an audio device the program runs as it would with one, only silent.
class SilentToneOutput : public ToneOutput {
 public:
  void Sound(int) override {}
  void NoSound() override {}
};

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput() {
  if (auto device = OpenSdlToneOutput()) return device;
  return std::make_unique<SilentToneOutput>();
}

}  // namespace temiros
