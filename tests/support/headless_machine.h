// A machine for the tests: virtual time, scripted keys, a tone log and every presented screen.
//
// It is a station over the machine core, so the core's rules hold here as on the terminal:
// time advances only by pauses, by a wait in TakeKey, and by clock reads (the third read of one
// second in a row with nothing but empty polls in between sleeps until the next whole second or
// the next scripted key). An empty poll takes no time. So the game's polling loops end and a
// nine-minute game runs in well under a second. A wait for a key that no script gives throws
// HeadlessStall instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/machine_core.h"
#include "platform/screen.h"

namespace temiros {

struct HeadlessStall : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One tone: frequency, virtual start and length in ms (length -1 while it still sounds).
struct Tone {
  int hz = 0;
  int64_t startMs = 0;
  int64_t lengthMs = -1;
};

class HeadlessMachine : public MachineCore {
 public:
  HeadlessMachine();

  // Keys. A key word, optionally not before a virtual time (ms); keys come in script order.
  void Key(KeyWord key, int64_t notBeforeMs = 0);
  // Typed text: each byte as a key word with scan code 0, except Enter (0x1C0D), Esc (0x011B)
  // and Backspace (0x0E08).
  void Type(const std::string& bytes, int64_t notBeforeMs = 0);
  // Typed text as an answer to a prompt: as Type, but its first key comes only once the game
  // has looked for a key and found none, that is once it shows the prompt and waits, so a
  // flush of type-ahead before the prompt does not take it.
  void TypeAtPrompt(const std::string& bytes);
  // A bot: called whenever the game looks for a key and none is waiting or scripted; returns
  // the key to give, or nothing to let virtual time run on (at most maxIdleMs before a stall).
  void SetBot(std::function<std::optional<KeyWord>(HeadlessMachine&)> bot);
  // Keys scripted and not yet read by the game.
  size_t KeysLeft() const { return script_.size() + KeysBuffered(); }

  // Time.
  int64_t NowMs() const { return nowMs_; }
  void AdvanceMs(int64_t ms);
  // The monotonic clock's second at virtual time 0, and the time of day at virtual time 0.
  void SetClockBase(int32_t seconds) { clockBase_ = seconds; }
  void SetTimeOfDayBase(int seconds, int hundredths);
  // A wait for a key longer than this (virtual ms) with nothing scripted is a stall.
  void SetMaxIdleMs(int64_t ms) { maxIdleMs_ = ms; }

  // Tones and the display.
  const std::vector<Tone>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  // How many times the screen was presented; the last presented cells.
  int Presentations() const { return presentations_; }
  const ScreenCells& Presented() const { return presented_; }
  // Called with every presented screen (for tests that watch a sequence of screens).
  void OnPresent(std::function<void(const ScreenCells&, int64_t nowMs)> watcher);

  // A note of the station (the page hidden ...), handed out once virtual time has reached atMs,
  // stamped with that time.
  void Note(std::string kind, int64_t atMs) { notes_.push_back({atMs, std::move(kind)}); }
  std::vector<StationNote> TakeNotes() override;

  // The machine, with the checks that turn a game that would hang into a failed test.
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  uint8_t KeyboardFlags() override { return flags_; }
  void Delay(int units) override;
  void SoundFor(int hz, int units) override;
  int32_t ClockSeconds() override;
  TimeOfDay TimeOfDayNow() override;

 private:
  struct Scripted {
    KeyWord key;
    int64_t notBeforeMs;
    bool atPrompt = false;  // held back from the first look for a key that reaches it
  };

  // The station.
  int64_t NowNs() override;
  void TakeIn() override;
  void Look() override;
  void WaitFor(int64_t deadlineNs, bool forInput) override;
  void Present() override;
  void SoundAt(int hz, int64_t atNs) override;
  void NoSoundAt(int64_t atNs) override;
  void ApplyKeyboardFlags(uint8_t flags) override { flags_ = flags; }

  int64_t VirtualMsOf(int64_t ns) const;
  // The sleep of a clock read until `untilMs`, ended by the next scripted key or the bot's.
  void SleepForKey(int64_t untilMs);

  // Empty polls in a row beyond which the game is taken to spin.
  static constexpr int kMaxEmptyPolls = 1'000'000;
  // How often a sleeping clock read asks the bot for a key.
  static constexpr int64_t kBotStepMs = 10;

  std::deque<Scripted> script_;
  std::vector<StationNote> notes_;
  std::function<std::optional<KeyWord>(HeadlessMachine&)> bot_;
  std::function<void(const ScreenCells&, int64_t)> watcher_;
  int64_t nowMs_ = 0;
  int64_t idleSinceMs_ = -1;
  int64_t takeSinceMs_ = 0;  // when the TakeKey under way began to wait
  int64_t maxIdleMs_ = 20 * 60 * 1000;
  int32_t clockBase_ = 1000;
  int emptyPolls_ = 0;  // empty polls since the last clock read, pause or wait
  int todBaseSeconds_ = 12 * 3600;
  int todBaseHundredths_ = 0;
  uint8_t flags_ = 0;
  std::vector<Tone> tones_;
  ScreenCells presented_{};
  uint64_t presentedVersion_ = ~uint64_t{0};
  int presentations_ = 0;
};

}  // namespace temiros
