#include "platform/web/web_machine.h"

#include <algorithm>
#include <ctime>

#include "platform/web/web_keys.h"
#include "platform/window/vga_timing.h"

// The page's side of the machine (web_station.js).
extern "C" {
// Returns to the browser for up to ms milliseconds, or until the page has an event; 1 when it has.
int temiros_web_wait(double ms);
// Takes the page's oldest keydown: its code and key as UTF-8 into the buffers, and returns the
// toggle byte of that moment with kWebEventTaken set, or 0 when there is none.
int temiros_web_next_event(char* code, int codeSize, char* key, int keySize);
// Draws the rectangle of the frame (RGBA, 720 x 400) into the canvas.
void temiros_web_present(const uint8_t* rgba, int x, int y, int width, int height);
// Switches the tone to hz (0: off) at the stamp, in milliseconds of performance.now().
void temiros_web_tone(int hz, double stampMs);
}

namespace temiros {
namespace {

using std::chrono::steady_clock;

constexpr int kWebEventTaken = 0x100;
constexpr int kWebEventAltGraph = 0x200;
constexpr int kWebEventRepeat = 0x400;

// The BIOS keyboard buffer holds fifteen keys; further keys are lost, as they were there.
constexpr size_t kKeyBufferSize = 15;
constexpr uint8_t kHeldBits = 0x0F;
constexpr uint8_t kToggleBits = 0xF0;
constexpr size_t kCodeSize = 32;
constexpr size_t kKeySize = 32;
constexpr double kNanosPerMilli = 1e6;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             steady_clock::now().time_since_epoch())
      .count();
}

// The steady clock of the program is the browser's performance.now(), in nanoseconds.
double StampMs(int64_t ns) { return static_cast<double>(ns) / kNanosPerMilli; }

}  // namespace

WebMachine::WebMachine(const ScreenFont& font) : font_(font), started_(steady_clock::now()) {}

WebMachine::~WebMachine() { temiros_web_tone(0, StampMs(NowNs())); }

void WebMachine::Attach(const Screen& screen) {
  screen_ = &screen;
  composedOnce_ = false;
  frame_.Invalidate();
}

void WebMachine::Pump() {
  char code[kCodeSize];
  char key[kKeySize];
  for (;;) {
    const int event = temiros_web_next_event(code, kCodeSize, key, kKeySize);
    if ((event & kWebEventTaken) == 0) return;
    const auto eventToggles = static_cast<uint8_t>(event & 0xFF);
    held_ = eventToggles & kHeldBits;
    const std::string_view codeName(code);
    if (codeName == "Insert" && (event & kWebEventRepeat) == 0) toggles_ ^= kInsert;
    const bool altGraph = (event & kWebEventAltGraph) != 0;
    const WebKeyModifiers held{(held_ & (kLeftShift | kRightShift)) != 0,
                               (held_ & kCtrl) != 0 && !altGraph, (held_ & kAlt) != 0 && !altGraph};
    const bool invertCase = ((eventToggles ^ toggles_) & kCapsLock) != 0;
    const KeyWord word =
        TranslateWebKey(codeName, key, held, (toggles_ & kNumLock) != 0, invertCase);
    if (word != 0) PushKey(word);
  }
}

void WebMachine::PushKey(KeyWord key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(key);
}

uint8_t WebMachine::KeyboardFlags() {
  return static_cast<uint8_t>((toggles_ & kToggleBits) | held_);
}

void WebMachine::SetKeyboardFlags(uint8_t flags) {
  clockReads_.Activity();
  toggles_ = flags & kToggleBits;
}

void WebMachine::Present() {
  if (screen_ == nullptr) return;
  const VgaPhases phases = PhasesAt(steady_clock::now() - started_);
  if (!composedOnce_ || screen_->Version() != drawnVersion_) {
    cells_ = screen_->Compose();
    drawnVersion_ = screen_->Version();
    composedOnce_ = true;
  }
  const TextLook look{blinking_, phases.blinkShown, screen_->Cursor(), phases.cursorShown};
  const CanvasRect changed = frame_.Paint(font_, cells_, look);
  if (!changed.Empty()) {
    temiros_web_present(frame_.Rgba(), changed.x, changed.y, changed.width, changed.height);
  }
}

WebMachine::SteadyTime WebMachine::NextWake() const {
  const SteadyTime now = steady_clock::now();
  SteadyTime wake(std::chrono::ceil<std::chrono::seconds>(now.time_since_epoch() +
                                                          std::chrono::nanoseconds(1)));
  if (frame_.ShowsCursor() || frame_.ShowsBlinking()) {
    const auto phase =
        NextPhaseChange(now - started_, frame_.ShowsCursor(), frame_.ShowsBlinking());
    wake = std::min(wake, started_ + phase);
  }
  return wake;
}

void WebMachine::WaitUntil(SteadyTime deadline, bool forInput) {
  for (;;) {
    Pump();
    if (forInput && !keys_.empty()) return;
    const SteadyTime now = steady_clock::now();
    if (now >= deadline) return;
    const double left = std::chrono::duration<double, std::milli>(deadline - now).count();
    // Back at the deadline or at an event; an event without a key waits on.
    temiros_web_wait(left);
  }
}

KeyWord WebMachine::PeekKey() {
  Pump();
  if (!keys_.empty()) {
    clockReads_.Activity();
    return keys_.front();
  }
  // An empty poll does not sleep: every polling loop of the game reads the clock as well, and
  // the clock read sleeps. So the loop that notices the end of time leaves at once.
  Present();
  return 0;
}

KeyWord WebMachine::TakeKey() {
  pace_.Break();
  clockReads_.Activity();
  for (;;) {
    Pump();
    if (!keys_.empty()) {
      const KeyWord key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Present();
    WaitUntil(NextWake(), true);
  }
}

void WebMachine::Delay(int units) {
  clockReads_.Activity();
  // The deadline counts from the call, or from the deadline of the pause or the stamp of the
  // tone switch it follows at once.
  const SteadyTime deadline =
      SteadyTime(std::chrono::nanoseconds(pace_.PauseDeadline(NowNs(), units)));
  Pump();
  Present();
  if (units <= 0) return;
  // Keys wait in the buffer until the game reads them; blinking goes on meanwhile.
  while (steady_clock::now() < deadline) {
    WaitUntil(std::min(deadline, NextWake()), false);
    Present();
  }
  pace_.PauseEnded(NowNs());
}

int32_t WebMachine::ClockSeconds() {
  Pump();
  int32_t seconds = SteadySeconds();
  bool keyCame = false;
  // A polling loop sleeps until a key or the next second, still drawing blink and cursor.
  if (clockReads_.Repeats(seconds)) {
    Present();
    pace_.Break();
    while (keys_.empty() && SteadySeconds() == seconds) {
      WaitUntil(NextWake(), true);
      Present();
    }
    keyCame = !keys_.empty();
    seconds = SteadySeconds();
  }
  clockReads_.Returns(seconds, keyCame);
  return seconds;
}

TimeOfDay WebMachine::TimeOfDayNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  return {local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
          static_cast<int>(std::clamp<long long>(hundredths, 0, 99))};
}

void WebMachine::Sound(int hz) {
  clockReads_.Activity();
  temiros_web_tone(hz, StampMs(pace_.SwitchStamp(NowNs())));
}

void WebMachine::NoSound() {
  clockReads_.Activity();
  temiros_web_tone(0, StampMs(pace_.SwitchStamp(NowNs())));
}

void WebMachine::SetBlinking(bool on) {
  clockReads_.Activity();
  blinking_ = on;
}

}  // namespace temiros
