// The machine in a page of a web browser: the screen drawn as the VGA's 80 x 25 text screen into
// the page's canvas, the keys from the page's keyboard events, the tones through Web Audio, the
// browser's steady clock (performance.now()) for time. The program's blocking waits return to the
// browser through Asyncify and come back at their deadline or at the next event.
//
// The page's side (web_station.js and page/page.js) keeps the events and draws, sounds and
// stores what this machine hands it.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

#include "platform/clock_reads.h"
#include "platform/machine.h"
#include "platform/pace_clock.h"
#include "platform/screen.h"
#include "platform/web/canvas_frame.h"
#include "platform/window/screen_font.h"

namespace temiros {

class WebMachine final : public Machine {
 public:
  using SteadyTime = std::chrono::steady_clock::time_point;

  explicit WebMachine(const ScreenFont& font);
  ~WebMachine() override;
  WebMachine(const WebMachine&) = delete;
  WebMachine& operator=(const WebMachine&) = delete;

  void Attach(const Screen& screen) override;
  KeyWord PeekKey() override;
  KeyWord TakeKey() override;
  uint8_t KeyboardFlags() override;
  void SetKeyboardFlags(uint8_t flags) override;
  void Delay(int units) override;
  int32_t ClockSeconds() override;
  TimeOfDay TimeOfDayNow() override;
  void Sound(int hz) override;
  void NoSound() override;
  void SetBlinking(bool on) override;
  bool StopRequested() const override { return false; }

 private:
  // Takes in every event the page holds.
  void Pump();
  void PushKey(KeyWord key);
  // Draws into the canvas what changed on the screen since the last frame.
  void Present();
  // Waits until the deadline or (forInput) a key.
  void WaitUntil(SteadyTime deadline, bool forInput);
  // The next whole second of the clock or the next phase of blink or cursor the screen shows.
  SteadyTime NextWake() const;

  ScreenFont font_;
  const Screen* screen_ = nullptr;
  SteadyTime started_;
  CanvasFrame frame_;
  uint64_t drawnVersion_ = 0;
  bool composedOnce_ = false;
  ScreenCells cells_{};

  std::deque<KeyWord> keys_;  // the keyboard buffer
  // The toggles as the program set them: a page can neither read the keyboard's locks before a
  // key is pressed nor set them, so the keys follow these (the keypad Num Lock's, the letters
  // Caps Lock's); the held bits are those of the last key.
  uint8_t toggles_ = 0;
  uint8_t held_ = 0;

  bool blinking_ = true;
  ClockReads clockReads_;
  PaceClock pace_;
};

}  // namespace temiros
