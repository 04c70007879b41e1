#include "platform/audio/sdl_tone_output.h"

#include <chrono>

#ifdef TEMIROS_HAVE_SDL2

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/tone_render.h"
#include "platform/audio/tone_schedule.h"

#endif

namespace temiros {

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

#ifdef TEMIROS_HAVE_SDL2

namespace {

// A square wave at full scale is harsh; this is a comfortable level for clicks and beeps.
constexpr float kVolume = 0.25f;
// Switches waiting for the callback; more only pile up when the device has stopped asking.
constexpr size_t kMaxQueued = 4096;

// While the game runs, the terminal is the screen: nothing below may write to it. SDL reports
// through its log, ALSA through its own error handler (also from the audio thread, on an
// underrun), and the sound servers' client libraries may write to stderr while connecting.
void QuietSdlLog(void*, int, SDL_LogPriority, const char*) {}
#ifndef _WIN32
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    SDL_LogSetOutputFunction(&QuietSdlLog, nullptr);
#ifndef _WIN32
    // SDL may load ALSA only when it tries it; loading it here (and keeping it loaded) lets
    // its error handler be set before SDL opens anything.
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(ErrorHandler)>(set)(&QuietAlsaError);
      }
    }
#endif
  });
}

// Sends stderr to /dev/null for as long as it lives (the opening of the device). Windows has
// no such client libraries, and its programs in a window no stderr to keep clean.
class QuietStderr {
 public:
#ifdef _WIN32
  QuietStderr() = default;
#else
  QuietStderr() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
#endif
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The game thread stamps each switch and queues it; the audio callback takes the queue, places
// the switches on the stream behind the latency and renders them.
class SdlToneOutput final : public ToneOutput {
 public:
  // Owns SDL's audio subsystem, which the caller has initialised.
  explicit SdlToneOutput(const SdlToneOptions& options) : options_(options) {
    incoming_.reserve(kMaxQueued);
    taken_.reserve(kMaxQueued);
    pending_.reserve(kMaxQueued);
  }

  ~SdlToneOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SdlToneOutput(const SdlToneOutput&) = delete;
  SdlToneOutput& operator=(const SdlToneOutput&) = delete;

  bool Open() {
    SDL_AudioSpec want{};
    want.freq = options_.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(options_.bufferSamples);
    want.callback = &SdlToneOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    // The callback runs only once the device is unpaused, so these are ready before it.
    sampleRate_ = have.freq;
    schedule_.emplace(sampleRate_, int64_t{options_.latencyMs} * 1'000'000);
    renderer_.emplace(sampleRate_);
    block_.resize(have.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Sound(int hz) override { Post(hz > 0 ? hz : 0); }
  void NoSound() override { Post(0); }

 private:
  void Post(int hz) {
    const ToneEvent event{MonotonicNs(), hz};
    std::lock_guard<std::mutex> lock(mutex_);
    // A device that stopped asking leaves a backlog; only the latest switch still matters.
    if (incoming_.size() >= kMaxQueued) incoming_.clear();
    incoming_.push_back(event);
  }

  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlToneOutput*>(self)->Fill(
        std::span(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2));
  }

  void Fill(std::span<int16_t> out) {
    const int64_t nowNs = MonotonicNs();
    const int64_t first = position_;
    schedule_->BeginBlock(nowNs, first);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken_.swap(incoming_);
    }
    for (const ToneEvent& event : taken_) pending_.push_back(schedule_->Place(event));
    taken_.clear();

    if (block_.size() < out.size()) block_.resize(out.size());
    const std::span<float> block(block_.data(), out.size());
    const size_t applied = renderer_->Render(pending_, first, block);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    for (size_t i = 0; i < out.size(); ++i) {
      const float v = std::clamp(block[i], -1.0f, 1.0f) * kVolume;
      out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    position_ += static_cast<int64_t>(out.size());
    if (options_.onBlock) options_.onBlock(nowNs, first, static_cast<int>(out.size()), sampleRate_);
  }

  const SdlToneOptions options_;
  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;

  // Shared between the game thread and the callback.
  std::mutex mutex_;
  std::vector<ToneEvent> incoming_;

  // The callback's own.
  std::vector<ToneEvent> taken_;
  std::vector<ToneSwitch> pending_;  // placed, not yet rendered
  std::vector<float> block_;
  std::optional<ToneSchedule> schedule_;
  std::optional<ToneRenderer> renderer_;
  int64_t position_ = 0;  // index of the next sample to render
};

}  // namespace

std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions& options) {
  QuietLibraries();
  // The terminal keeps its own SIGINT/SIGTERM handling; SDL must not install handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (options.driver != nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver);
  QuietStderr quiet;
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (options.driver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!initialised) return nullptr;
  auto output = std::make_unique<SdlToneOutput>(options);
  if (!output->Open()) return nullptr;
  return output;
}

#else

std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions&) { return nullptr; }

#endif

}  // namespace temiros
