#include "platform/audio/pulse_tone_output.h"

#ifdef TEMIROS_HAVE_PULSE

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/pulse_library.h"
#include "platform/audio/quiet_stderr.h"
#include "platform/audio/tone_schedule.h"
#include "platform/audio/tone_stream.h"
#include "platform/signal_free_thread.h"

#endif

namespace temiros {

#ifdef TEMIROS_HAVE_PULSE

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
// Switches waiting for the stream; more only pile up when the server has stopped asking.
constexpr size_t kMaxQueued = 4096;
// A quiet shorter than this keeps the stream running: corking and uncorking cost more.
constexpr int64_t kShortestRestNs = 200'000'000;
// Corking drops what the sink has not played yet: the stream is corked this long after the
// server's buffer has played out the last block that had sound.
constexpr int64_t kDrainMarginNs = 5'000'000;
// How long a stop waits for the generator's thread to leave the server, in steps of kStopStep.
// A server that holds the thread longer is left to it: the process ends without it.
constexpr int kStopSteps = 30;
constexpr auto kStopStep = std::chrono::milliseconds(10);

// The connection, the stream and everything the generator's thread shares with the game
// thread. The game thread only posts switches (and wakes the thread through a pipe when the
// stream is corked); the thread runs libpulse's main loop, which sleeps in poll while the stream
// is corked, and renders each block the server asks for while it runs. No call of the game
// thread waits for the server.
class Link {
 public:
  Link(const PulseLibrary& pa, const PulseToneOptions& options) : pa_(pa), options_(options) {
    incoming_.reserve(kMaxQueued);
    taken_.reserve(kMaxQueued);
    if (pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) wakeFds_[0] = wakeFds_[1] = -1;
  }
  ~Link() {
    for (const int fd : wakeFds_) {
      if (fd >= 0) close(fd);
    }
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // The thread's whole life.
  void Run() {
    QuietAudioLibraryErrors();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quiet_.emplace();
    }
    if (wakeFds_[0] >= 0) Connect();
    if (mainloop_ != nullptr && !failed_) pa_.mainloop_run(mainloop_, nullptr);
    failed_ = true;
    QuietEnds();
    Disconnect();
    finished_ = true;
  }

  // From the game thread. False once the server is not used (the fallback takes the switch).
  bool Post(const ToneEvent& event) {
    if (failed_) return false;
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A server that stopped asking leaves a backlog; only the latest switch still matters.
      if (incoming_.size() >= kMaxQueued) incoming_.clear();
      incoming_.push_back(event);
      quietUntil_ = 0;
      wake = ready_ && !running_;
    }
    if (wake) Wake();
    return true;
  }

  // From the game thread: no switch before untilNs. Read at the next block: a corked stream
  // has nothing to do with it.
  void QuietUntil(int64_t untilNs) {
    std::lock_guard<std::mutex> lock(mutex_);
    quietUntil_ = untilNs;
  }

  // From the game thread, once Post has refused a switch: those the server did not take.
  std::vector<ToneEvent> TakeWaiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(incoming_, {});
  }

  // From the game thread: asks the thread to leave the server and end, and waits for it a
  // little. False when the thread is still held by the server.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    Wake();
    for (int step = 0; step < kStopSteps && !finished_; ++step) {
      std::this_thread::sleep_for(kStopStep);
    }
    QuietEnds();
    return finished_;
  }

 private:
  void Wake() {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = write(wakeFds_[1], &byte, 1);
  }

  // The client library may write to stderr while it connects; the terminal is the screen.
  void QuietEnds() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (quiet_) quiet_->Restore();
  }

  void Connect() {
    mainloop_ = pa_.mainloop_new();
    if (mainloop_ == nullptr) return;
    pa_mainloop_api* api = pa_.mainloop_get_api(mainloop_);
    wakeEvent_ = api->io_new(api, wakeFds_[0], PA_IO_EVENT_INPUT, &Link::OnWake, this);
    timeval deadline{};
    gettimeofday(&deadline, nullptr);
    const int64_t us = int64_t{deadline.tv_usec} + int64_t{options_.connectMs} * 1000;
    deadline.tv_sec += static_cast<time_t>(us / 1'000'000);
    deadline.tv_usec = static_cast<suseconds_t>(us % 1'000'000);
    timeout_ = api->time_new(api, &deadline, &Link::OnTimeout, this);
    context_ = pa_.context_new(api, "TEMiROS5");
    if (context_ == nullptr) return Fail();
    pa_.context_set_state_callback(context_, &Link::OnContextState, this);
    if (pa_.context_connect(context_, options_.server, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      Fail();
    }
  }

  void Disconnect() {
    if (paStream_ != nullptr) {
      pa_.stream_set_state_callback(paStream_, nullptr, nullptr);
      pa_.stream_set_write_callback(paStream_, nullptr, nullptr);
      pa_.stream_disconnect(paStream_);
      pa_.stream_unref(paStream_);
      paStream_ = nullptr;
    }
    if (context_ != nullptr) {
      pa_.context_set_state_callback(context_, nullptr, nullptr);
      pa_.context_disconnect(context_);
      pa_.context_unref(context_);
      context_ = nullptr;
    }
    if (mainloop_ != nullptr) {
      pa_mainloop_api* api = pa_.mainloop_get_api(mainloop_);
      if (wakeEvent_ != nullptr) api->io_free(wakeEvent_);
      if (timeout_ != nullptr) api->time_free(timeout_);
      pa_.mainloop_free(mainloop_);
      mainloop_ = nullptr;
    }
  }

  // The server is not used from here on: the main loop ends, the fallback takes the switches.
  void Fail() {
    failed_ = true;
    if (mainloop_ != nullptr) pa_.mainloop_quit(mainloop_, 1);
  }

  static void OnTimeout(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* link = static_cast<Link*>(self);
    if (!link->ready_) link->Fail();
  }

  static void OnContextState(pa_context* context, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (link->pa_.context_get_state(context)) {
      case PA_CONTEXT_READY:
        link->OpenStream();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        link->Fail();
        break;
      default:
        break;
    }
  }

  // Mono 16-bit samples, corked until the first tone. The server asks for a block whenever
  // the stream's buffer has room for one; the whole of the stream's latency, the server's
  // and the sink's included, is kept near the buffer's length.
  void OpenStream() {
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<uint32_t>(options_.sampleRate), 1};
    paStream_ = pa_.stream_new(context_, "tones", &format, nullptr);
    if (paStream_ == nullptr) return Fail();
    pa_.stream_set_state_callback(paStream_, &Link::OnStreamState, this);
    pa_.stream_set_write_callback(paStream_, &Link::OnWritable, this);
    const uint32_t bytesPerMs = static_cast<uint32_t>(options_.sampleRate) * 2 / 1000;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = bytesPerMs * static_cast<uint32_t>(options_.bufferMs);
    // Playing starts with the first block: the first block after a silence may hold less
    // than the whole buffer (see WriteBlock).
    attr.prebuf = bytesPerMs * static_cast<uint32_t>(options_.blockMs);
    attr.minreq = bytesPerMs * static_cast<uint32_t>(options_.blockMs);
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_.stream_connect_playback(paStream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      Fail();
    }
  }

  static void OnStreamState(pa_stream* stream, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (link->pa_.stream_get_state(stream)) {
      case PA_STREAM_READY:
        link->StreamReady();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        link->Fail();
        break;
      default:
        break;
    }
  }

  void StreamReady() {
    sampleRate_ = static_cast<int>(pa_.stream_get_sample_spec(paStream_)->rate);
    QuietEnds();
    // What the server holds of the stream, as it has set it up: a block is played out that
    // long after it was written, and a little more.
    const pa_buffer_attr* attr = pa_.stream_get_buffer_attr(paStream_);
    const int64_t bytesPerSecond = int64_t{sampleRate_} * 2;
    drainNs_ =
        kDrainMarginNs + (attr != nullptr ? int64_t{attr->tlength} * 1'000'000'000 / bytesPerSecond
                                          : int64_t{options_.bufferMs} * kNsPerMs);
    bool waiting = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = true;
      waiting = !incoming_.empty();
    }
    // Tones made while the stream was being set up sound now, unless they have gone stale.
    if (waiting) Uncork();
  }

  static void OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    auto* link = static_cast<Link*>(self);
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    bool quit = false;
    bool start = false;
    {
      std::lock_guard<std::mutex> lock(link->mutex_);
      quit = link->quit_;
      start = link->ready_ && !link->running_ && !link->incoming_.empty();
    }
    if (quit) {
      link->pa_.mainloop_quit(link->mainloop_, 0);
    } else if (start) {
      link->Uncork();
    }
  }

  // A tone after a silence: the stream starts on a clock of its own, and the server gets the
  // first block at once.
  void Uncork() {
    tones_.Restart(sampleRate_, int64_t{options_.latencyMs} * kNsPerMs);
    activeNs_ = MonotonicNs();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = true;
    }
    pa_.operation_unref(pa_.stream_cork(paStream_, 0, nullptr, nullptr));
    WriteBlock();
  }

  // Once nothing sounds: what has been played is dropped with the silence after it, and the
  // server asks for nothing until the next tone.
  void Cork() {
    pa_.operation_unref(pa_.stream_cork(paStream_, 1, nullptr, nullptr));
    pa_.operation_unref(pa_.stream_flush(paStream_, nullptr, nullptr));
  }

  static void OnWritable(pa_stream*, size_t, void* self) {
    auto* link = static_cast<Link*>(self);
    if (link->running_) link->WriteBlock();
  }

  // Renders as much as the server has room for, up to the last sample that no switch to come
  // can change (so that each tone keeps its length to the sample however much the server asks
  // for), then corks the stream once what sounded has been played and nothing more is to come:
  // at once when the game has said that it is quiet for a while, else after the idle time.
  void WriteBlock() {
    const size_t room = pa_.stream_writable_size(paStream_);
    if (room == static_cast<size_t>(-1)) return;
    const int64_t nowNs = MonotonicNs();
    const int64_t first = tones_.Position();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken_.swap(incoming_);
    }
    tones_.Begin(nowNs, taken_);
    taken_.clear();
    const int64_t settled = std::clamp<int64_t>(tones_.Settled(nowNs), 0, room / 2);
    block_.resize(static_cast<size_t>(settled));
    if (!block_.empty()) {
      tones_.Render(block_);
      pa_.stream_write(paStream_, block_.data(), block_.size() * 2, nullptr, 0, PA_SEEK_RELATIVE);
      if (tones_.Active()) activeNs_ = nowNs;
      if (options_.onBlock) options_.onBlock(nowNs, first, block_, sampleRate_);
    }

    const int64_t idleNs = int64_t{options_.idleMs} * kNsPerMs;
    bool cork = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const bool resting = quietUntil_ - nowNs >= kShortestRestNs;
      const int64_t corkAt = activeNs_ + (resting ? drainNs_ : idleNs);
      cork = !tones_.Sounding() && incoming_.empty() && nowNs >= corkAt;
      // From here a switch wakes the thread, which uncorks the stream again.
      if (cork) running_ = false;
    }
    if (cork) Cork();
  }

  const PulseLibrary& pa_;
  const PulseToneOptions options_;
  int wakeFds_[2] = {-1, -1};

  // Shared between the game thread and the generator's thread.
  std::mutex mutex_;
  std::vector<ToneEvent> incoming_;
  int64_t quietUntil_ = 0;  // no switch before this (0: one may come at any time)
  bool quit_ = false;
  bool ready_ = false;    // the stream is set up
  bool running_ = false;  // the stream is uncorked: the server asks for blocks
  std::optional<QuietStderr> quiet_;
  std::atomic<bool> failed_{false};
  std::atomic<bool> finished_{false};

  // The generator thread's own.
  pa_mainloop* mainloop_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_time_event* timeout_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* paStream_ = nullptr;
  int sampleRate_ = 0;
  int64_t activeNs_ = 0;  // when the stream last had something to sound
  int64_t drainNs_ = 0;   // from the writing of a block to the end of its playing
  std::vector<ToneEvent> taken_;
  std::vector<int16_t> block_;
  ToneStream tones_;
};

class PulseToneOutput final : public ToneOutput {
 public:
  PulseToneOutput(const PulseLibrary& pa, const PulseToneOptions& options, ToneFallback fallback)
      : link_(std::make_shared<Link>(pa, options)),
        thread_(StartSignalFreeThread([link = link_] { link->Run(); })),
        fallback_(std::move(fallback)) {}

  ~PulseToneOutput() override {
    if (link_->Stop()) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }

  PulseToneOutput(const PulseToneOutput&) = delete;
  PulseToneOutput& operator=(const PulseToneOutput&) = delete;

  void SoundAt(int hz, int64_t atNs) override { Post({atNs, hz > 0 ? hz : 0}); }
  void NoSoundAt(int64_t atNs) override { Post({atNs, 0}); }
  void QuietUntil(int64_t untilNs) override {
    if (other_) {
      other_->QuietUntil(untilNs);
    } else {
      link_->QuietUntil(untilNs);
    }
  }

 private:
  void Post(const ToneEvent& event) {
    if (!other_ && link_->Post(event)) return;
    if (!other_ && !fellBack_) {
      fellBack_ = true;
      if (fallback_) other_ = fallback_();
      if (other_) {
        for (const ToneEvent& waiting : link_->TakeWaiting()) Forward(waiting);
      }
    }
    if (other_) Forward(event);
  }

  void Forward(const ToneEvent& event) {
    if (event.hz > 0) {
      other_->SoundAt(event.hz, event.atNs);
    } else {
      other_->NoSoundAt(event.atNs);
    }
  }

  // Shared with the thread, which may outlive the generator when a server holds it.
  std::shared_ptr<Link> link_;
  std::thread thread_;
  ToneFallback fallback_;
  bool fellBack_ = false;
  std::unique_ptr<ToneOutput> other_;  // the fallback, once the server is not used
};

}  // namespace

std::unique_ptr<ToneOutput> OpenPulseToneOutput(const PulseToneOptions& options,
                                                ToneFallback fallback) {
  const PulseLibrary* pa = LoadPulseLibrary();
  if (pa == nullptr) return nullptr;
  return std::make_unique<PulseToneOutput>(*pa, options, std::move(fallback));
}

#else

std::unique_ptr<ToneOutput> OpenPulseToneOutput(const PulseToneOptions&, ToneFallback) {
  return nullptr;
}

#endif

}  // namespace temiros
