// The part of every machine that its station does not decide.
//
// The core holds the keyboard buffer and its flush, the pace clock of pauses and tone switches,
// the clock-read rule that turns the game's polling loops into sleeps, stop requests, and the
// presenting of the screen whenever the game waits. A station (the terminal, the window, the
// test machine) derives from it and supplies only what is its own: taking in its events and
// turning them into key words, waiting for them until a deadline, presenting the screen,
// sounding tones, and telling the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>

#include "platform/core/clock_reads.h"
#include "platform/core/pace_clock.h"
#include "platform/machine.h"

namespace temiros {

class MachineCore : public Machine {
 public:
  void Attach(const Screen& screen) final;
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  void FlushKeys() final;
  void SetKeyboardFlags(uint8_t flags) final;
  void Delay(int units) override;
  int32_t ClockSeconds() override;
  // The system's local time of day; the test station keeps a virtual one.
  TimeOfDay TimeOfDayNow() override;
  void Sound(int hz) final;
  void NoSound() final;
  void SoundFor(int hz, int units) override;
  void SetBlinking(bool on) final;
  bool StopRequested() const final { return stop_; }

  // A stop from outside (a signal, the window closed, the display lost): from now on waits
  // return at once and the keyboard answers with Esc. Every station reports its stops here.
  void RequestStop() { stop_ = true; }
  bool Blinking() const { return blinking_; }

 protected:
  // A wait with no deadline: until input or a stop.
  static constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();
  // The BIOS keyboard buffer holds fifteen keys; further keys are lost, as they were there.
  static constexpr size_t kKeyBufferSize = 15;

  // The station's monotonic clock in nanoseconds; its whole seconds are ClockSeconds.
  virtual int64_t NowNs() = 0;
  // Takes in every event waiting right now without blocking: keys through PushKey, stops
  // through RequestStop.
  virtual void TakeIn() = 0;
  // The game looks for a key (a peek, or a turn of a wait for one). A station whose keys
  // depend on being looked for takes them in here.
  virtual void Look() { TakeIn(); }
  // Takes in everything typed so far, including what is still on its way to the program, so a
  // flush throws away every key typed before it.
  virtual void Drain() { TakeIn(); }
  // Sleeps until the deadline (kNoDeadline: none), a stop, or with forInput any input, and
  // takes in what came. It may return earlier; the core calls it again while its reason to
  // wait lasts. A station that shows something that changes by itself (a blinking cursor)
  // presents it here.
  virtual void WaitFor(int64_t deadlineNs, bool forInput) = 0;
  // Shows the attached screen if anything on it changed since it was last shown.
  virtual void Present() = 0;
  virtual void SoundAt(int hz, int64_t atNs) = 0;
  virtual void NoSoundAt(int64_t atNs) = 0;
  // A tone from onNs to offNs, both switches at once.
  virtual void SoundBetween(int hz, int64_t onNs, int64_t offNs) {
    SoundAt(hz, onNs);
    NoSoundAt(offNs);
  }
  // No tone switch comes before untilNs (kNoDeadline: none until a key): the game waits for a
  // key or for the next second. A station's audio device may close meanwhile.
  virtual void QuietUntil(int64_t untilNs) { (void)untilNs; }
  virtual void ApplyKeyboardFlags(uint8_t flags) = 0;
  // A screen was attached: the station's picture of what it shows is stale.
  virtual void Attached() {}
  // Keys stay in the buffer while this holds (the terminal too small to show the screen).
  virtual bool KeysHeldBack() const { return false; }

  void PushKey(KeyWord key);
  size_t KeysBuffered() const { return keys_.size(); }
  const Screen* AttachedScreen() const { return screen_; }

 private:
  bool KeyReady() const { return !keys_.empty() && !KeysHeldBack(); }
  // The pause of a Delay, until its deadline.
  void PauseTill(int units, int64_t deadline);

  const Screen* screen_ = nullptr;
  std::deque<KeyWord> keys_;
  bool blinking_ = true;
  bool stop_ = false;
  ClockReads clockReads_;
  PaceClock pace_;
};

// The time of day by the system's clock in its local time zone.
TimeOfDay LocalTimeOfDay();

}  // namespace temiros
