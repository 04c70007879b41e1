// The machine in a window of its own: the screen drawn as the VGA's 80 x 25 text screen through
// SDL2 video, the keys from SDL's keyboard, the audio device for the tone generator, the
// standard clocks for time. Only SDL and the standard library are used here.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/machine_core.h"
#include "platform/screen.h"
#include "platform/window/display_link.h"
#include "platform/window/frame_placement.h"
#include "platform/window/screen_font.h"
#include "platform/window/vga_raster.h"
#include "platform/window/vga_timing.h"
#include "platform/window/window_system.h"

namespace temiros {

class ToneOutput;

struct WindowOptions {
  bool fullscreen = false;  // fill the display, the screen centred on black
  bool aspect = false;      // stretch the screen to 4:3
  std::vector<std::string> fontDirectories = ConsoleFontDirectories();
  const char* videoDriver = nullptr;  // an SDL video driver by name; SDL's own choice when null
  // Called after each presented frame (for measuring the time from a key to its pixels).
  std::function<void()> onPresented;
};

class WindowMachine final : public MachineCore {
 public:
  using SteadyTime = std::chrono::steady_clock::time_point;

  // Reads the font and opens the window; throws std::runtime_error when either fails.
  explicit WindowMachine(const WindowOptions& options = {});
  ~WindowMachine() override;
  WindowMachine(const WindowMachine&) = delete;
  WindowMachine& operator=(const WindowMachine&) = delete;

  uint8_t KeyboardFlags() override;
  // The window's keyboard focus lost and gained, since the last call.
  std::vector<StationNote> TakeNotes() override { return std::exchange(notes_, {}); }

 private:
  // A cell as last drawn into the frame, so that only the cells whose look changed are drawn.
  struct DrawnCell {
    Cell cell;
    uint8_t blinkLook = 0;  // for attribute bit 7: blinking and shown, blinking and hidden, bright
    bool cursor = false;
    bool operator==(const DrawnCell&) const = default;
  };

  int64_t NowNs() override;
  // Takes in every event waiting.
  void TakeIn() override;
  // Takes in the events already in SDL's queue.
  void TakeQueued();
  // Has SDL read the display and do its chores.
  void PumpEvents();
  // Takes in every event the display server has sent or is about to send.
  void Drain() override;
  // Sleeps until the deadline, a stop, or (forInput) an event, and wakes for the next phase of
  // blink or cursor the screen shows.
  void WaitFor(int64_t deadlineNs, bool forInput) override;
  // Draws and shows what changed on the screen since the last frame.
  void Present() override;
  void SoundAt(int hz, int64_t atNs) override;
  void NoSoundAt(int64_t atNs) override;
  void SoundBetween(int hz, int64_t onNs, int64_t offNs) override;
  void QuietUntil(int64_t untilNs) override;
  void ApplyKeyboardFlags(uint8_t flags) override;
  void Attached() override { repaint_ = true; }

  void OpenWindow(const WindowOptions& options);
  void Handle(const SDL_Event& event);
  void TakeText(const char* utf8);
  // Draws the cell into the frame (its scan lines from firstLine to lastLine) when it looks other
  // than it was drawn last, or always; true when it drew it.
  bool DrawCell(const TextLook& look, int column, int row, Cell cell, bool always,
                int firstLine = 0, int lastLine = kCellHeight - 1);
  void PresentRects(const PixelRect* rects, int count);
  // The next phase of blink or cursor the screen shows, or the next whole second of the clock
  // when it shows neither.
  SteadyTime NextWake() const;
  uint8_t RealToggles() const;

  ScreenFont font_;
  bool aspect_ = false;
  std::function<void()> onPresented_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // window-sized when the window's pixels are not 32-bit RGB
  std::unique_ptr<DisplayLink> link_;
  std::unique_ptr<ToneOutput> tones_;
  SteadyTime started_;

  TextFrame frame_;
  std::array<DrawnCell, kScreenColumns * kScreenRows> drawn_{};
  bool repaint_ = true;         // the window's contents are unknown
  bool cursorShown_ = false;    // the frame shows the cursor, so its phase matters
  bool blinkingShown_ = false;  // the frame shows blinking cells, so the blink phase matters
  uint64_t drawnVersion_ = 0;
  CursorPlace drawnCursor_;
  bool drawnBlinking_ = true;
  VgaPhases drawnPhases_;

  bool awaitingText_ = false;  // a key that types text was pressed; its text is still to come
  uint8_t textScan_ = 0;       // that key's scan code
  bool swallowText_ = false;   // the last key pressed gave its word itself; drop its text
  uint8_t forcedToggles_ = 0;  // toggle bits the program turned the other way than the keyboard
  bool insertOn_ = false;      // the Insert toggle, which no keyboard keeps
  bool queueFresh_ = false;    // SDL's queue has just been filled from the display
  SteadyTime lastPump_;
  std::vector<StationNote> notes_;
};

}  // namespace temiros
