#include "platform/web/web_machine.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "platform/web/web_keys.h"
#include "platform/window/vga_timing.h"

// The page's side of the machine (web_station.js).
extern "C" {
// Returns to the browser for up to ms milliseconds (no limit when ms is negative), or until the
// page has an event; 1 when it has.
int temiros_web_wait(double ms);
// Takes the page's oldest keydown: its code and key as UTF-8 into the buffers, and returns the
// toggle byte of that moment with kWebEventTaken set, or 0 when there is none.
int temiros_web_next_event(char* code, int codeSize, char* key, int keySize);
// Takes the page's oldest note: its kind as UTF-8 into the buffer, and returns its time in
// milliseconds of performance.now(), or a negative number when there is none.
double temiros_web_next_note(char* kind, int kindSize);
// Draws the rectangle of the frame (RGBA, 720 x 400) into the canvas.
void temiros_web_present(const uint8_t* rgba, int x, int y, int width, int height);
// Switches the tone to hz (0: off) at the stamp, in milliseconds of performance.now().
void temiros_web_tone(int hz, double stampMs);
}

namespace temiros {
namespace {

constexpr int kWebEventTaken = 0x100;
constexpr int kWebEventAltGraph = 0x200;
constexpr int kWebEventRepeat = 0x400;

constexpr uint8_t kHeldBits = 0x0F;
constexpr uint8_t kToggleBits = 0xF0;
constexpr int kCodeSize = 32;
constexpr int kKeySize = 32;
constexpr double kNsPerMs = 1e6;

// The program's steady clock is the browser's performance.now(); stamps go to the page in its
// milliseconds.
double StampMs(int64_t ns) { return static_cast<double>(ns) / kNsPerMs; }

}  // namespace

WebMachine::WebMachine(const ScreenFont& font) : font_(font) { startedNs_ = NowNs(); }

WebMachine::~WebMachine() { temiros_web_tone(0, StampMs(NowNs())); }

int64_t WebMachine::NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WebMachine::TakeIn() {
  char code[kCodeSize];
  char key[kKeySize];
  for (;;) {
    const int event = temiros_web_next_event(code, kCodeSize, key, kKeySize);
    if ((event & kWebEventTaken) == 0) return;
    const auto eventToggles = static_cast<uint8_t>(event & 0xFF);
    held_ = eventToggles & kHeldBits;
    const std::string_view codeName(code);
    // No keyboard keeps an Insert toggle: each press turns it round.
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

std::vector<StationNote> WebMachine::TakeNotes() {
  std::vector<StationNote> notes;
  char kind[kCodeSize];
  for (double at; (at = temiros_web_next_note(kind, kCodeSize)) >= 0;) {
    // The page's performance.now() is the program's steady clock.
    notes.push_back({static_cast<int64_t>(at), kind});
  }
  return notes;
}

void WebMachine::Drain() {
  temiros_web_wait(0);
  TakeIn();
}

uint8_t WebMachine::KeyboardFlags() {
  return static_cast<uint8_t>((toggles_ & kToggleBits) | held_);
}

void WebMachine::ApplyKeyboardFlags(uint8_t flags) { toggles_ = flags & kToggleBits; }

void WebMachine::Attached() {
  composed_ = false;
  frame_.Invalidate();
}

void WebMachine::Present() {
  const Screen* screen = AttachedScreen();
  if (screen == nullptr) return;
  if (!composed_ || screen->Version() != drawnVersion_) {
    cells_ = screen->Compose();
    drawnVersion_ = screen->Version();
    composed_ = true;
  }
  const VgaPhases phases = PhasesAt(std::chrono::nanoseconds(NowNs() - startedNs_));
  const TextLook look{Blinking(), phases.blinkShown, screen->Cursor(), phases.cursorShown};
  const CanvasRect changed = frame_.Paint(font_, cells_, look);
  if (!changed.Empty()) {
    temiros_web_present(frame_.Rgba(), changed.x, changed.y, changed.width, changed.height);
  }
}

void WebMachine::WaitFor(int64_t deadlineNs, bool forInput) {
  (void)forInput;  // every event ends the wait: the core looks whether it brought a key
  const int64_t now = NowNs();
  if (now >= deadlineNs) return;
  int64_t wake = deadlineNs;
  if (frame_.ShowsCursor() || frame_.ShowsBlinking()) {
    const auto phase = NextPhaseChange(std::chrono::nanoseconds(now - startedNs_),
                                       frame_.ShowsCursor(), frame_.ShowsBlinking());
    wake = std::min(wake, startedNs_ + phase.count());
  }
  temiros_web_wait(wake == kNoDeadline ? -1.0 : StampMs(wake - now));
  TakeIn();
  Present();
}

void WebMachine::SoundAt(int hz, int64_t atNs) { temiros_web_tone(hz, StampMs(atNs)); }

void WebMachine::NoSoundAt(int64_t atNs) { temiros_web_tone(0, StampMs(atNs)); }

}  // namespace temiros
