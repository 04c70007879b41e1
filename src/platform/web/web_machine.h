// The machine in a page of a web browser: the screen drawn as the VGA's 80 x 25 text screen into
// the page's canvas, the keys from the page's keyboard events, the tones through Web Audio, the
// browser's steady clock (performance.now()) for time. The program's blocking waits return to the
// browser through Asyncify and come back at their deadline or at the next event.
//
// The page's side (web_station.js and page/page.js) keeps the events and draws, sounds and
// stores what this station hands it.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/core/machine_core.h"
#include "platform/screen.h"
#include "platform/web/canvas_frame.h"
#include "platform/window/screen_font.h"

namespace temiros {

class WebMachine final : public MachineCore {
 public:
  explicit WebMachine(const ScreenFont& font);
  ~WebMachine() override;
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  uint8_t KeyboardFlags() override;
  // The page hidden and shown, full screen entered and left, since the last call.
  std::vector<StationNote> TakeNotes() override;

 private:
  int64_t NowNs() override;
  // Takes in every keydown the page holds.
  void TakeIn() override;
  // Lets the browser dispatch the keys typed while the program ran, then takes them in.
  void Drain() override;
  // Returns to the browser until the deadline, an event, or the next phase of blink or cursor the
  // canvas shows, and draws that phase.
  void WaitFor(int64_t deadlineNs, bool forInput) override;
  // Draws into the canvas what changed on the screen since the last frame.
  void Present() override;
  void SoundAt(int hz, int64_t atNs) override;
  void NoSoundAt(int64_t atNs) override;
  void ApplyKeyboardFlags(uint8_t flags) override;
  void Attached() override;

  ScreenFont font_;
  int64_t startedNs_ = 0;
  CanvasFrame frame_;
  uint64_t drawnVersion_ = 0;
  bool composed_ = false;  // cells_ holds the attached screen's cells of drawnVersion_
  ScreenCells cells_{};

  // The toggles as the program set them: a page can neither read the keyboard's locks before a
  // key is pressed nor set them, so the keys follow these (the keypad Num Lock's, the letters
  // Caps Lock's); the held bits are those of the last key.
  uint8_t toggles_ = 0;
  uint8_t held_ = 0;
};

}  // namespace temiros
