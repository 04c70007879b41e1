#include "platform/audio/sdl_tone_output.h"

#ifdef TEMIROS_HAVE_SDL2

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio/tone_render.h"
#include "platform/audio/tone_schedule.h"

#endif

namespace temiros {

#ifdef TEMIROS_HAVE_SDL2

namespace {

// A square wave at full scale is harsh; this is a comfortable level for clicks and beeps.
constexpr float kVolume = 0.25f;
// Switches waiting for the callback; more only pile up when the device has stopped asking.
constexpr size_t kMaxQueued = 4096;
// How long the device stays open after the last tone.
constexpr int64_t kIdleCloseNs = 2'000'000'000;
// How soon the keeper looks again when switches still wait for the callback.
constexpr int64_t kRetryNs = 100'000'000;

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

// The game thread queues each switch with its stamp; the audio callback takes the queue,
// places the switches on the stream behind the latency and renders them.
//
// An open SDL device keeps its audio thread running even when paused, feeding silence, so the
// device is closed once nothing has sounded for a while and opened again for the next tone. A
// keeper thread of our own does both, so the game thread never waits on the device; between
// tones it sleeps on a condition, and no thread of the tone generator wakes at all.
class SdlToneOutput final : public ToneOutput {
 public:
  // Owns SDL's audio subsystem, which the caller has initialised.
  explicit SdlToneOutput(const SdlToneOptions& options) : options_(options) {
    incoming_.reserve(kMaxQueued);
    taken_.reserve(kMaxQueued);
    pending_.reserve(kMaxQueued);
  }

  ~SdlToneOutput() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    if (keeper_.joinable()) keeper_.join();
    CloseDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SdlToneOutput(const SdlToneOutput&) = delete;
  SdlToneOutput& operator=(const SdlToneOutput&) = delete;

  // Opens the device once, to know that there is one; the keeper closes it after the silence.
  bool Open() {
    if (!OpenDevice()) return false;
    keeper_ = std::thread([this] { Keep(); });
    return true;
  }

  void SoundAt(int hz, int64_t atNs) override { Post({atNs, hz > 0 ? hz : 0}); }
  void NoSoundAt(int64_t atNs) override { Post({atNs, 0}); }

 private:
  void Post(const ToneEvent& event) {
    bool closed = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A device that stopped asking leaves a backlog; only the latest switch still matters.
      if (incoming_.size() >= kMaxQueued) incoming_.clear();
      incoming_.push_back(event);
      closed = !open_;
    }
    if (closed) wake_.notify_one();
  }

  bool OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = options_.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(options_.bufferSamples);
    want.callback = &SdlToneOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return false;
    // The callback runs only once the device is unpaused, so these are ready before it. Each
    // opening is a new stream with a clock of its own.
    sampleRate_ = have.freq;
    schedule_.emplace(sampleRate_, int64_t{options_.latencyMs} * 1'000'000);
    renderer_.emplace(sampleRate_);
    pending_.clear();
    block_.resize(have.samples);
    activeNs_ = MonotonicNs();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      device_ = device;
      open_ = true;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  void CloseDevice() {
    SDL_AudioDeviceID device = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      device = device_;
      device_ = 0;
    }
    // Waits for the callback to finish; switches posted meanwhile wait in the queue.
    if (device != 0) SDL_CloseAudioDevice(device);
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }

  // The keeper: opens the device when a switch comes while it is closed, closes it when
  // nothing has sounded for kIdleCloseNs.
  void Keep() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      if (!open_) {
        wake_.wait(lock, [this] { return quit_ || !incoming_.empty(); });
        if (quit_) break;
        lock.unlock();
        const bool opened = OpenDevice();
        lock.lock();
        // A device that does not open again: those tones are lost, the next one tries again.
        if (!opened) incoming_.clear();
        continue;
      }
      const int64_t closeAt = activeNs_.load() + kIdleCloseNs;
      const int64_t now = MonotonicNs();
      if (now < closeAt || !incoming_.empty()) {
        wake_.wait_for(lock, std::chrono::nanoseconds(std::max(closeAt - now, kRetryNs)));
        continue;
      }
      lock.unlock();
      CloseDevice();
      lock.lock();
    }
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
    // A tone still sounding, or switches still to come, keep the device open.
    if (renderer_->Hz() != 0 || !pending_.empty() || applied != 0) activeNs_ = nowNs;
    position_ += static_cast<int64_t>(out.size());
    if (options_.onBlock) options_.onBlock(nowNs, first, out, sampleRate_);
  }

  const SdlToneOptions options_;
  int sampleRate_ = 0;

  // Shared between the game thread, the keeper and the callback.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<ToneEvent> incoming_;
  SDL_AudioDeviceID device_ = 0;
  bool open_ = false;
  bool quit_ = false;
  std::atomic<int64_t> activeNs_{0};  // when the device last had something to sound
  std::thread keeper_;

  // The callback's own (and the keeper's while the device is closed).
  std::vector<ToneEvent> taken_;
  std::vector<ToneSwitch> pending_;  // placed, not yet rendered
  std::vector<float> block_;
  std::optional<ToneSchedule> schedule_;
  std::optional<ToneRenderer> renderer_;
  int64_t position_ = 0;  // index of the next sample to render, counted over every opening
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
