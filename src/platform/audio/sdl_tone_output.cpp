#include "platform/audio/sdl_tone_output.h"

#ifdef TEMIROS_HAVE_SDL2

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/audio/quiet_stderr.h"
#include "platform/audio/tone_schedule.h"
#include "platform/audio/tone_stream.h"
#include "platform/signal_free_thread.h"

#endif

namespace temiros {

#ifdef TEMIROS_HAVE_SDL2

namespace {

// Switches waiting for the callback; more only pile up when the device has stopped asking.
constexpr size_t kMaxQueued = 4096;
// How often the keeper looks again while the device is open: whether it has been idle long
// enough to close, or a stop has come.
constexpr int64_t kLookNs = 50'000'000;
// A quiet shorter than this keeps the device open: opening it again costs more.
constexpr int64_t kShortestRestNs = 200'000'000;
// How long the device stays open after the last block that had sound, when the game has said
// that it is quiet: for the device's own buffer to play it out.
constexpr int64_t kDrainNs = 20'000'000;
// A device whose second block comes this long after its first starts too slowly to be opened
// for each tone (a sound server's sink that takes a new stream only at its next idle tick):
// it is kept open between the game's waits, and closed only after the idle time.
constexpr int64_t kSlowStartNs = 100'000'000;
// How long a stop waits for the keeper to close the device, in steps of kStopStep. A device
// that holds its thread longer (a sound server that stopped answering, a pipe nobody reads) is
// left to it: the process ends without it.
constexpr int kStopSteps = 30;
constexpr auto kStopStep = std::chrono::milliseconds(10);

// While the game runs, the terminal is the screen: SDL must not log to it.
void QuietSdlLog(void*, int, SDL_LogPriority, const char*) {}

// The device and everything its threads share with the game thread. The game thread only
// posts switches; the keeper thread starts SDL's audio, opens the device when a switch comes
// while it is closed, and closes it when nothing has sounded for the idle time; SDL's audio
// thread renders in the callback. No call of the game thread waits for the device or for SDL:
// a device that stalls in its opening, its closing or its feeding holds only the keeper and
// SDL's own thread, and switches posted meanwhile are dropped once they are stale.
//
// An open SDL device keeps its audio thread running even while it has nothing to sound, so
// the device is open only around the tones: between them no thread of the tone generator wakes.
class Keeper {
 public:
  explicit Keeper(const SdlToneOptions& options) : options_(options) {
    incoming_.reserve(kMaxQueued);
    taken_.reserve(kMaxQueued);
  }

  // The keeper thread's whole life.
  void Run() {
    SDL_LogSetOutputFunction(&QuietSdlLog, nullptr);
    QuietAudioLibraryErrors();
    // SDL's audio is started on its own (not through SDL_InitSubSystem), so that a window's
    // SDL_Quit on the game thread never reaches into a device this thread is still opening.
    // It runs only while tones come: some of SDL's drivers keep a thread of their own awake
    // while their audio runs (ALSA's looks for new devices ten times a second), so it is ended
    // once the device has been closed for the idle time, and started again for the next tone.
    // Here it is started once to learn whether there is a driver at all.
    bool started = false;
    if (SDL_Init(0) == 0) started = StartAudio();
    if (started) {
      SDL_AudioQuit();
      audioStarted_ = false;
      std::unique_lock<std::mutex> lock(mutex_);
      Keep(lock);
      lock.unlock();
      CloseDevice();
      if (audioStarted_) SDL_AudioQuit();
    } else {
      noDevice_ = true;
    }
    // SDL's per-thread data (its error text) is not freed when a thread it did not start ends.
    SDL_TLSCleanup();
    finished_ = true;
  }

  // From the game thread.
  void Post(const ToneEvent& event) {
    if (noDevice_) return;
    bool closed = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A device that stopped asking leaves a backlog; only the latest switch still matters.
      if (incoming_.size() >= kMaxQueued) incoming_.clear();
      incoming_.push_back(event);
      quietUntil_ = 0;
      closed = !open_;
    }
    if (closed) wake_.notify_one();
  }

  // From the game thread: no switch before untilNs.
  void QuietUntil(int64_t untilNs) {
    if (noDevice_) return;
    bool open = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quietUntil_ = untilNs;
      open = open_;
    }
    if (open) wake_.notify_one();
  }

  // From the game thread: asks the keeper to close the device and end, and waits for it a
  // little. False when the keeper is still held by the device.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    for (int step = 0; step < kStopSteps && !finished_; ++step) {
      std::this_thread::sleep_for(kStopStep);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A keeper held while SDL's audio starts must not keep stderr from the final messages.
    if (quiet_ != nullptr) quiet_->Restore();
    return finished_;
  }

 private:
  // Opens the device when a switch comes while it is closed; closes it when nothing has
  // sounded for the idle time, or, once what sounded has been played, when the game has said
  // that no switch comes for a while. Returns at a stop. Called and returns with the lock held.
  //
  // The waits are not trusted to end at their time (a time-scaling tool scales the clock they
  // count on, not the wait): every switch, quiet and stop wakes the keeper as well.
  void Keep(std::unique_lock<std::mutex>& lock) {
    const int64_t idleNs = int64_t{options_.idleCloseMs} * 1'000'000;
    while (!quit_) {
      if (!open_) {
        const auto comes = [this] { return quit_ || !incoming_.empty(); };
        if (!audioStarted_) {
          wake_.wait(lock, comes);
        } else if (!wake_.wait_for(lock, std::chrono::nanoseconds(idleNs), comes)) {
          lock.unlock();
          SDL_AudioQuit();
          audioStarted_ = false;
          lock.lock();
          continue;
        }
        if (quit_) break;
        lock.unlock();
        const bool opened = OpenDevice();
        lock.lock();
        // A device that does not open: those tones are lost, the next one tries again.
        if (!opened) incoming_.clear();
        continue;
      }
      const int64_t now = MonotonicNs();
      const int64_t active = activeNs_.load();
      const bool resting = quietUntil_ - now >= kShortestRestNs && !slowStart_;
      const int64_t closeAt = resting ? active + kDrainNs : active + idleNs;
      // Switches the callback has not taken or not rendered yet keep the device open.
      if (now < closeAt || !incoming_.empty() || sounding_) {
        wake_.wait_for(lock, std::chrono::nanoseconds(
                                 now < closeAt ? std::min(closeAt - now, kLookNs) : kLookNs));
        continue;
      }
      // From here the callback takes no switch: those posted during the closing wait for the
      // next opening instead of being cut off with the device.
      closing_ = true;
      lock.unlock();
      CloseDevice();
      lock.lock();
      closing_ = false;
    }
  }

  // SDL's audio, started with the sound servers' client libraries kept off the terminal.
  bool StartAudio() {
    QuietStderr quiet;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quiet_ = &quiet;
    }
    audioStarted_ = SDL_AudioInit(options_.driver) == 0;
    std::lock_guard<std::mutex> lock(mutex_);
    quiet_ = nullptr;
    return audioStarted_;
  }

  bool OpenDevice() {
    if (!audioStarted_ && !StartAudio()) return false;
    SDL_AudioSpec want{};
    want.freq = options_.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(options_.bufferSamples);
    want.callback = &Keeper::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return false;
    // The callback runs only once the device is unpaused, so these are ready before it. Each
    // opening is a new stream with a clock of its own.
    stream_.Restart(have.freq, int64_t{options_.latencyMs} * 1'000'000);
    sounding_ = false;
    blocksSinceOpening_ = 0;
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

  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    static_cast<Keeper*>(self)->Fill(
        std::span(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2));
  }

  void Fill(std::span<int16_t> out) {
    const int64_t nowNs = MonotonicNs();
    const int64_t first = stream_.Position();
    if (blocksSinceOpening_ == 0) openingNs_ = nowNs;
    if (blocksSinceOpening_ == 1 && nowNs - openingNs_ >= kSlowStartNs) slowStart_ = true;
    ++blocksSinceOpening_;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!closing_) taken_.swap(incoming_);
      // Seen by the keeper before it can decide to close.
      if (!taken_.empty()) sounding_ = true;
    }
    stream_.Fill(nowNs, taken_, out);
    taken_.clear();
    // A tone still sounding, or switches still to come, keep the device open.
    sounding_ = stream_.Sounding();
    if (stream_.Active()) activeNs_ = nowNs;
    if (options_.onBlock) options_.onBlock(nowNs, first, out, stream_.SampleRate());
  }

  const SdlToneOptions options_;

  // Shared between the game thread, the keeper and the callback.
  std::mutex mutex_;
  std::condition_variable wake_;  // the keeper's
  std::vector<ToneEvent> incoming_;
  SDL_AudioDeviceID device_ = 0;
  bool open_ = false;
  bool quit_ = false;
  bool closing_ = false;    // the keeper is closing the device
  int64_t quietUntil_ = 0;  // no switch before this (0: one may come at any time)
  std::atomic<bool> finished_{false};
  QuietStderr* quiet_ = nullptr;  // while SDL's audio starts
  std::atomic<bool> noDevice_{false};
  std::atomic<int64_t> activeNs_{0};    // when the device last had something to sound
  std::atomic<bool> sounding_{false};   // a tone sounds, or placed switches wait to be rendered
  std::atomic<bool> slowStart_{false};  // the device took too long to start: kept open

  // The callback's own (and the keeper's while the device is closed).
  std::vector<ToneEvent> taken_;
  ToneStream stream_;
  int64_t blocksSinceOpening_ = 0;
  bool audioStarted_ = false;  // the keeper's: SDL's audio runs
  int64_t openingNs_ = 0;      // when the opening's first block was asked for
};

class SdlToneOutput final : public ToneOutput {
 public:
  explicit SdlToneOutput(const SdlToneOptions& options)
      : keeper_(std::make_shared<Keeper>(options)),
        thread_(StartSignalFreeThread([keeper = keeper_] { keeper->Run(); })) {}

  ~SdlToneOutput() override {
    if (keeper_->Stop()) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  SdlToneOutput(const SdlToneOutput&) = delete;
  SdlToneOutput& operator=(const SdlToneOutput&) = delete;

  void SoundAt(int hz, int64_t atNs) override { keeper_->Post({atNs, hz > 0 ? hz : 0}); }
  void NoSoundAt(int64_t atNs) override { keeper_->Post({atNs, 0}); }
  void QuietUntil(int64_t untilNs) override { keeper_->QuietUntil(untilNs); }

 private:
  // Shared with the thread, which may outlive the generator when a device holds it.
  std::shared_ptr<Keeper> keeper_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions& options) {
  // The terminal keeps its own SIGINT/SIGTERM handling; SDL must not install handlers.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return std::make_unique<SdlToneOutput>(options);
}

#else

std::unique_ptr<ToneOutput> OpenSdlToneOutput(const SdlToneOptions&) { return nullptr; }

#endif

}  // namespace temiros
