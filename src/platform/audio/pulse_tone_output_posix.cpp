#include "platform/audio/pulse_tone_output.h"

#ifdef TEMIROS_HAVE_PULSE

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <limits>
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
constexpr int64_t kNsPerSecond = 1'000'000'000;
// Switches waiting for the stream; more only pile up when the server has stopped taking them.
constexpr size_t kMaxQueued = 4096;
// The server asks for more samples only after this much has been played: the generator writes
// at times of its own, and each request would only wake it.
constexpr int64_t kRequestMs = 1000;
// What a stream that sounds for long is given more of once less than this is left to play.
constexpr int64_t kRefillNs = 30'000'000;
// The stream is corked this long after the sink should have played the last sample that could
// sound, beyond the sink's own buffer: corking drops what has not been played.
constexpr int64_t kDrainMarginNs = 10'000'000;
constexpr int64_t kTimerSlackNs = 2'000'000;
// A switch lands this much later than the sink's own time at the least, so that the thread has
// time to write it over what was written ahead before the sink mixes those samples.
constexpr int64_t kWakeAllowanceNs = 10'000'000;
// How long a stop waits for the generator's thread to leave the server, in steps of kStopStep.
// A server that holds the thread longer is left to it: the process ends without it.
constexpr int kStopSteps = 30;
constexpr auto kStopStep = std::chrono::milliseconds(10);

// The connection, the stream and everything the generator's thread shares with the game
// thread. The game thread only posts switches and wakes the thread through a pipe; the thread
// runs libpulse's main loop, which sleeps in poll between the writes.
//
// The stream is corked while nothing sounds. At every switch the thread writes the samples that
// no later switch can change and, after them, the sound going on as it is for a while ahead;
// the next switch writes over that from its own sample on, before the sink has taken it. So a
// beep whose two switches come together is one write (apart, a write at each), and the stream
// is corked once it has played out: the server is not asked to wake the thread for every few
// milliseconds of sound.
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

  // From the game thread: switches made together, taken in one write. False once the server
  // is not used (the fallback takes them).
  bool Post(std::span<const ToneEvent> events) {
    if (failed_) return false;
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // A server that stopped taking samples leaves a backlog; only the latest switches matter.
      if (incoming_.size() + events.size() > kMaxQueued) incoming_.clear();
      incoming_.insert(incoming_.end(), events.begin(), events.end());
      wake = ready_;
    }
    if (wake) Wake();
    return true;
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
    const timeval deadline = WallClockAt(MonotonicNs() + int64_t{options_.connectMs} * kNsPerMs);
    timeout_ = api->time_new(api, &deadline, &Link::OnTimeout, this);
    timer_ = api->time_new(api, nullptr, &Link::OnTimer, this);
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
      if (timer_ != nullptr) api->time_free(timer_);
      pa_.mainloop_free(mainloop_);
      mainloop_ = nullptr;
    }
  }

  // The server is not used from here on: the main loop ends, the fallback takes the switches.
  void Fail() {
    failed_ = true;
    if (mainloop_ != nullptr) pa_.mainloop_quit(mainloop_, 1);
  }

  // The main loop's timers are set on the wall clock.
  static timeval WallClockAt(int64_t monotonicNs) {
    timeval now{};
    gettimeofday(&now, nullptr);
    const int64_t us = int64_t{now.tv_sec} * 1'000'000 + now.tv_usec +
                       std::max<int64_t>(0, monotonicNs - MonotonicNs()) / 1000;
    return {static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000)};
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

  // Mono 16-bit samples, corked until the first tone. The sink is asked to keep no more than
  // the sink time of the stream rendered ahead, so that a switch written over what was given
  // ahead reaches the samples before they are mixed; the stream itself may hold much more.
  void OpenStream() {
    const pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<uint32_t>(options_.sampleRate), 1};
    paStream_ = pa_.stream_new(context_, "tones", &format, nullptr);
    if (paStream_ == nullptr) return Fail();
    pa_.stream_set_state_callback(paStream_, &Link::OnStreamState, this);
    const uint32_t bytesPerMs = static_cast<uint32_t>(options_.sampleRate) * 2 / 1000;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // With the latency adjusted, the sink's part is half of what the buffer holds beyond two
    // requests.
    attr.minreq = bytesPerMs * static_cast<uint32_t>(kRequestMs);
    attr.tlength = 2 * attr.minreq + 2 * bytesPerMs * static_cast<uint32_t>(options_.sinkMs);
    // Playing starts with the first write after a silence.
    attr.prebuf = bytesPerMs;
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
    sinkNs_ = int64_t{options_.sinkMs} * kNsPerMs;
    latencyNs_ = int64_t{options_.latencyMs} * kNsPerMs;
    bool waiting = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = true;
      waiting = !incoming_.empty();
    }
    // Tones made while the stream was being set up sound now, unless they have gone stale.
    if (waiting) Uncork();
  }

  // What the sink keeps mixed ahead, as set up for the running stream: a sink that cannot keep
  // as little as asked for (one of a fixed latency) has the switches land later, by as much.
  static void OnTiming(pa_stream* stream, int success, void* self) {
    auto* link = static_cast<Link*>(self);
    const pa_timing_info* timing = link->pa_.stream_get_timing_info(stream);
    if (success == 0 || timing == nullptr) return;
    link->sinkNs_ =
        std::max(link->sinkNs_, static_cast<int64_t>(timing->configured_sink_usec) * 1000);
    link->latencyNs_ = std::max(link->latencyNs_, link->sinkNs_ + kWakeAllowanceNs);
  }

  static void OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    auto* link = static_cast<Link*>(self);
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    bool quit = false;
    bool waiting = false;
    {
      std::lock_guard<std::mutex> lock(link->mutex_);
      quit = link->quit_;
      waiting = link->ready_ && !link->incoming_.empty();
    }
    if (quit) {
      link->pa_.mainloop_quit(link->mainloop_, 0);
    } else if (waiting) {
      if (link->running_) {
        link->Write();
      } else {
        link->Uncork();
      }
    }
  }

  static void OnTimer(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* link = static_cast<Link*>(self);
    if (link->running_) link->Write();
  }

  // A tone after a silence: what was written ahead of the last one and not played is dropped,
  // the stream starts on a clock of its own, and the first write goes with the uncorking.
  // Dropping it here rather than at the corking lets the server answer the two together.
  void Uncork() {
    tones_.Restart(sampleRate_, latencyNs_);
    running_ = true;
    fresh_ = true;
    writtenEnd_ = tones_.Position();
    pa_.operation_unref(pa_.stream_flush(paStream_, nullptr, nullptr));
    pa_.operation_unref(pa_.stream_cork(paStream_, 0, nullptr, nullptr));
    if (!sinkAsked_) {
      sinkAsked_ = true;
      pa_.operation_unref(pa_.stream_update_timing_info(paStream_, &Link::OnTiming, this));
    }
    Write();
  }

  // Once what sounded has been played, nothing more is written until the next tone.
  void Cork() {
    running_ = false;
    pa_.operation_unref(pa_.stream_cork(paStream_, 1, nullptr, nullptr));
  }

  // When the sink plays a sample of this run, by the run's clock.
  int64_t PlayNs(int64_t sample) const {
    return runStartNs_ + (sample - runStartSample_) * kNsPerSecond / sampleRate_;
  }

  void SetTimer(int64_t atNs) {
    const timeval at = WallClockAt(atNs);
    pa_mainloop_api* api = pa_.mainloop_get_api(mainloop_);
    api->time_restart(timer_, &at);
  }

  // Places the switches made since the last write and writes, from the first sample that they
  // may change, the samples that no later switch can change and the sound as it goes on for
  // the time ahead. Then sets the timer: for more of a sound that goes on, or for the corking
  // once nothing sounds and the last sample that could sound has been played.
  void Write() {
    const int64_t nowNs = MonotonicNs();
    const int64_t first = tones_.Position();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken_.swap(incoming_);
    }
    if (fresh_) {
      tones_.Begin(nowNs, taken_);
      runStartNs_ = nowNs;
      runStartSample_ = first;
      fresh_ = false;
    } else {
      tones_.Continue(nowNs, taken_);
    }
    const bool placed = !taken_.empty();
    taken_.clear();
    const int64_t quietFrom = tones_.QuietFrom();
    // The main loop's timer may come a little early.
    if (!placed && quietFrom >= 0 && nowNs + kTimerSlackNs >= corkNs_) return Cork();

    // A thread that was held up for long catches up a second at a time.
    const int64_t settled = std::clamp<int64_t>(tones_.Settled(nowNs), 0, sampleRate_);
    const int64_t ahead = int64_t{options_.aheadMs} * sampleRate_ / 1000;
    block_.resize(static_cast<size_t>(settled + ahead));
    const std::span<int16_t> block(block_);
    tones_.Render(block.first(static_cast<size_t>(settled)));
    tones_.RenderAhead(block.subspan(static_cast<size_t>(settled)));
    // Without a new switch what was written ahead stands: only what follows it is sent.
    const int64_t from = placed ? first : std::min(writtenEnd_, first + settled);
    const std::span<const int16_t> sent = block.subspan(static_cast<size_t>(from - first));
    pa_.stream_write(paStream_, sent.data(), sent.size() * 2, nullptr, (from - writtenEnd_) * 2,
                     PA_SEEK_RELATIVE);
    writtenEnd_ = first + settled + ahead;
    if (options_.onBlock) options_.onBlock(PlayNs(from), from, sent, sampleRate_);

    if (quietFrom < 0 || quietFrom > writtenEnd_) {
      corkNs_ = std::numeric_limits<int64_t>::max();
      SetTimer(PlayNs(writtenEnd_) - kRefillNs);
    } else {
      corkNs_ = PlayNs(quietFrom) + sinkNs_ + kDrainMarginNs;
      SetTimer(corkNs_);
    }
  }

  const PulseLibrary& pa_;
  const PulseToneOptions options_;
  int wakeFds_[2] = {-1, -1};

  // Shared between the game thread and the generator's thread.
  std::mutex mutex_;
  std::vector<ToneEvent> incoming_;
  bool quit_ = false;
  bool ready_ = false;  // the stream is set up
  std::optional<QuietStderr> quiet_;
  std::atomic<bool> failed_{false};
  std::atomic<bool> finished_{false};

  // The generator thread's own.
  pa_mainloop* mainloop_ = nullptr;
  pa_io_event* wakeEvent_ = nullptr;
  pa_time_event* timeout_ = nullptr;
  pa_time_event* timer_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* paStream_ = nullptr;
  int sampleRate_ = 0;
  int64_t sinkNs_ = 0;          // what the sink mixes ahead of playing
  int64_t latencyNs_ = 0;       // from a switch to its sample, by the stream's clock
  bool sinkAsked_ = false;      // the sink's time has been asked for
  bool running_ = false;        // the stream is uncorked
  bool fresh_ = false;          // the next write is the first since the uncorking
  int64_t runStartNs_ = 0;      // the first write since the uncorking, and its first sample
  int64_t runStartSample_ = 0;  //   (which the sink plays about its sink time later)
  int64_t writtenEnd_ = 0;      // one past the last sample written
  int64_t corkNs_ = 0;          // the stream is corked from then on if nothing sounds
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

  void SoundAt(int hz, int64_t atNs) override { Post({{atNs, hz > 0 ? hz : 0}}); }
  void NoSoundAt(int64_t atNs) override { Post({{atNs, 0}}); }
  void SoundBetween(int hz, int64_t onNs, int64_t offNs) override {
    Post({{onNs, hz > 0 ? hz : 0}, {offNs, 0}});
  }
  // The stream is corked after every sound anyway; a fallback may have a use for the word.
  void QuietUntil(int64_t untilNs) override {
    if (other_) other_->QuietUntil(untilNs);
  }

 private:
  void Post(std::initializer_list<ToneEvent> events) {
    if (!other_ && link_->Post(events)) return;
    if (!other_ && !fellBack_) {
      fellBack_ = true;
      if (fallback_) other_ = fallback_();
      if (other_) {
        for (const ToneEvent& waiting : link_->TakeWaiting()) Forward(waiting);
      }
    }
    if (other_) {
      for (const ToneEvent& event : events) Forward(event);
    }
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
