#include "platform/window/window_machine.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/audio/tone_output.h"
#include "platform/utf8.h"
#include "platform/window/display_link.h"
#include "platform/window/vga_timing.h"
#include "platform/window/video_start.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_system.h"

namespace temiros {
namespace {

using std::chrono::steady_clock;

constexpr const char* kWindowTitle = "TEMiROS5";
constexpr uint8_t kToggleBits = 0xF0;
constexpr uint8_t kBlinkBit = 0x80;
// How often SDL reads the display and does its chores at least, however quiet the display.
constexpr std::chrono::seconds kChoresEvery{1};

enum BlinkLook : uint8_t { kNoBlinkBit, kBlinkShown, kBlinkHidden, kBrightPaper };

size_t CellIndex(int column, int row) { return static_cast<size_t>(row) * kScreenColumns + column; }

bool IsDirect32(const SDL_Surface* s) {
  return s->format->format == SDL_PIXELFORMAT_RGB888 ||
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowMachine::WindowMachine(const WindowOptions& options)
    : font_(LoadScreenFont(options.fontDirectories)),
      aspect_(options.aspect),
      onPresented_(options.onPresented),
      started_(steady_clock::now()) {
  OpenWindow(options);
  link_ = std::make_unique<DisplayLink>(window_);
  tones_ = OpenToneOutput();
  // SDL turns the closing of the window into its quit event; the system's other stops from
  // outside (signals, a lost display, the end of the session) are watched for beside it.
  WatchStopFromOutside(window_);
}

WindowMachine::~WindowMachine() {
  StopWatchingFromOutside();
  if (tones_) tones_->NoSound();
  tones_.reset();
  if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
  // A lost display is left alone: closing it would only fail again, or end the process. So is
  // what the link holds on it.
  if (WindowLost()) {
    static_cast<void>(link_.release());
    return;
  }
  link_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void WindowMachine::OpenWindow(const WindowOptions& options) {
  StartVideo(options.videoDriver, aspect_);
  // A stimulus on the whole display stays there when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window's pixels go to the display as they are: SDL would otherwise put a graphics
  // renderer (and its threads) behind the window surface, which costs more than the few cells
  // a frame changes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_Rect usable{0, 0, kFrameWidth, kFrameHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kFrameWidth, kFrameHeight};
  const int scale = LargestScale(usable.w, usable.h, aspect_);
  const int unitHeight = aspect_ ? kAspectFrameHeight : kFrameHeight;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 kFrameWidth * scale, unitHeight * scale};
  if (options.fullscreen) {
    // The window covers the display from the start, so it does so even where no window manager
    // makes it full-screen.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, kFrameWidth, unitHeight};
  }
  window_ = SDL_CreateWindow(kWindowTitle, place.x, place.y, place.w, place.h, flags);
  if (window_ == nullptr) {
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, kFrameWidth, unitHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
}

int64_t WindowMachine::NowNs() { return MonotonicNs(); }

void WindowMachine::TakeIn() {
  if (WindowLost()) {
    RequestStop();
    return;
  }
  // Right after a wait SDL's queue holds all the display has sent: reading the connection again
  // would find nothing, at the cost of a dozen reads.
  if (!queueFresh_) PumpEvents();
  queueFresh_ = false;
  TakeQueued();
}

void WindowMachine::PumpEvents() {
  SDL_PumpEvents();
  lastPump_ = steady_clock::now();
}

void WindowMachine::TakeQueued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Handle(event);
  }
  if (StopFromOutsideCame()) RequestStop();
}

void WindowMachine::Drain() {
  if (WindowLost()) {
    RequestStop();
    return;
  }
  link_->Drain();
  TakeQueued();
}

void WindowMachine::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestStop();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestStop();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          repaint_ = true;
          break;
        // For the game's record: when the subject may have looked elsewhere.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          notes_.push_back({NowNs() / 1'000'000, event.window.event == SDL_WINDOWEVENT_FOCUS_LOST
                                                     ? "focus_lost"
                                                     : "focus_gained"});
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const uint16_t mods = event.key.keysym.mod;
      const HeldKeys held{(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0,
                          (mods & KMOD_LALT) != 0};
      const KeyDown down =
          TranslateKeyDown(event.key.keysym.scancode, held, (KeyboardFlags() & kNumLock) != 0);
      if (event.key.keysym.scancode == SDL_SCANCODE_INSERT && event.key.repeat == 0) {
        insertOn_ = !insertOn_;
      }
      if (down.key != 0) {
        PushKey(down.key);
        awaitingText_ = false;
        swallowText_ = true;
      } else if (down.typesText) {
        awaitingText_ = true;
        textScan_ = down.scan;
        swallowText_ = false;
      }
      break;
    }
    case SDL_TEXTINPUT:
      TakeText(event.text.text);
      break;
    default:
      break;
  }
}

void WindowMachine::TakeText(const char* utf8) {
  if (swallowText_) {
    // The keypad's digits and the like come as text too; their word is already in the buffer.
    swallowText_ = false;
    return;
  }
  const bool invertCase = (forcedToggles_ & kCapsLock) != 0;
  for (char32_t typed : DecodeUtf8(utf8)) {
    const KeyWord key = TranslateText(typed, awaitingText_ ? textScan_ : 0, invertCase);
    awaitingText_ = false;
    if (key != 0) PushKey(key);
  }
}

uint8_t WindowMachine::RealToggles() const { return ToggleByteOf(SDL_GetModState()); }

uint8_t WindowMachine::KeyboardFlags() {
  uint8_t flags = RealToggles() ^ forcedToggles_;
  flags = static_cast<uint8_t>(flags & ~kInsert);
  if (insertOn_) flags |= kInsert;
  return flags;
}

void WindowMachine::ApplyKeyboardFlags(uint8_t flags) {
  // The keyboard's own locks stay as the user has them; the toggle byte the program sees and the
  // keys it gets follow what it asked for.
  forcedToggles_ = static_cast<uint8_t>((flags ^ RealToggles()) & kToggleBits & ~kInsert);
  insertOn_ = (flags & kInsert) != 0;
}

void WindowMachine::Present() {
  const Screen* screen = AttachedScreen();
  if (screen == nullptr || window_ == nullptr || WindowLost()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;

  const VgaPhases phases = PhasesAt(steady_clock::now() - started_);
  const CursorPlace cursor = screen->Cursor();
  const bool cursorSame = cursor.visible == drawnCursor_.visible &&
                          cursor.column == drawnCursor_.column && cursor.row == drawnCursor_.row;
  if (!repaint_ && cursorSame && screen->Version() == drawnVersion_ &&
      Blinking() == drawnBlinking_ &&
      (!cursorShown_ || phases.cursorShown == drawnPhases_.cursorShown) &&
      (!blinkingShown_ || phases.blinkShown == drawnPhases_.blinkShown)) {
    return;  // nothing the window shows has changed
  }
  // A change of phases alone needs no composing: the cells are those last drawn.
  const bool composed = repaint_ || screen->Version() != drawnVersion_;
  // Only the cursor's phase turned: its cell is the one cell that looks different.
  const bool cursorTurnedOnly = !composed && cursorSame && Blinking() == drawnBlinking_ &&
                                !(blinkingShown_ && phases.blinkShown != drawnPhases_.blinkShown) &&
                                cursor.visible && cursor.column >= 0 &&
                                cursor.column < kScreenColumns && cursor.row >= 0 &&
                                cursor.row < kScreenRows;
  drawnVersion_ = screen->Version();
  drawnCursor_ = cursor;
  drawnBlinking_ = Blinking();
  drawnPhases_ = phases;
  const TextLook look{Blinking(), phases.blinkShown, cursor, phases.cursorShown};
  if (cursorTurnedOnly) {
    // Of that cell only the cursor's scan lines change.
    const PixelRect rect{cursor.column * kCellWidth, cursor.row * kCellHeight + kCursorFirstLine,
                         kCellWidth, kCursorLastLine - kCursorFirstLine + 1};
    if (DrawCell(look, cursor.column, cursor.row, drawn_[CellIndex(cursor.column, cursor.row)].cell,
                 false, kCursorFirstLine, kCursorLastLine)) {
      PresentRects(&rect, 1);
    }
    return;
  }
  ScreenCells cells;
  if (composed) {
    cells = screen->Compose();
  } else {
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = drawn_[i].cell;
  }
  const bool redrawAll = repaint_;
  std::array<PixelRect, kScreenRows> changed{};
  int count = 0;
  bool blinkingCells = false;
  for (int row = 0; row < kScreenRows; ++row) {
    int first = -1;
    int last = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell cell = cells[CellIndex(column, row)];
      blinkingCells = blinkingCells || ((cell.attr & kBlinkBit) != 0 && Blinking());
      if (!DrawCell(look, column, row, cell, redrawAll)) continue;
      if (first < 0) first = column;
      last = column;
    }
    if (first >= 0) {
      changed[static_cast<size_t>(count++)] = {first * kCellWidth, row * kCellHeight,
                                               (last - first + 1) * kCellWidth, kCellHeight};
    }
  }
  cursorShown_ = look.cursor.visible;
  blinkingShown_ = blinkingCells;
  repaint_ = false;

  if (redrawAll) {
    const PixelRect whole{0, 0, kFrameWidth, kFrameHeight};
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (shadow_ != nullptr) SDL_FillRect(shadow_, nullptr, 0);
    PresentRects(&whole, 1);
  } else if (count > 0) {
    PresentRects(changed.data(), count);
  }
}

bool WindowMachine::DrawCell(const TextLook& look, int column, int row, Cell cell, bool always,
                             int firstLine, int lastLine) {
  DrawnCell drawn{cell, kNoBlinkBit, false};
  if ((cell.attr & kBlinkBit) != 0) {
    drawn.blinkLook = !look.blinking ? kBrightPaper : look.blinkShown ? kBlinkShown : kBlinkHidden;
  }
  drawn.cursor = look.cursor.visible && look.cursorShown && look.cursor.column == column &&
                 look.cursor.row == row;
  DrawnCell& before = drawn_[CellIndex(column, row)];
  if (!always && drawn == before) return false;
  before = drawn;
  RasterizeCell(font_, look, column, row, cell, frame_, firstLine, lastLine);
  return true;
}

void WindowMachine::PresentRects(const PixelRect* rects, int count) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  SDL_Surface* target = surface;
  if (!IsDirect32(surface)) {
    if (shadow_ == nullptr || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
      shadow_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (shadow_ == nullptr) return;
      SDL_FillRect(shadow_, nullptr, 0);
    }
    target = shadow_;
  }
  const uint32_t opaque = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000 : 0;
  const PixelRect placement = PlaceFrame(surface->w, surface->h, aspect_);
  std::array<SDL_Rect, kScreenRows> shown{};
  int shownCount = 0;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  for (int i = 0; i < count; ++i) {
    const PixelRect r =
        ScaleFrame(frame_, placement, rects[i], static_cast<uint32_t*>(target->pixels),
                   target->pitch / 4, target->w, target->h, opaque);
    if (r.width > 0) shown[static_cast<size_t>(shownCount++)] = {r.x, r.y, r.width, r.height};
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) {
    for (int i = 0; i < shownCount; ++i) {
      SDL_Rect r = shown[static_cast<size_t>(i)];
      SDL_BlitSurface(shadow_, &r, surface, &r);
    }
  }
  // A whole repaint shows the black around the screen too.
  if (count == 1 && rects[0].width == kFrameWidth && rects[0].height == kFrameHeight) {
    SDL_UpdateWindowSurface(window_);
  } else if (shownCount > 0 && !(link_ && link_->Put(surface, shown.data(), shownCount))) {
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), shownCount);
  }
  if (onPresented_) onPresented_();
}

WindowMachine::SteadyTime WindowMachine::NextWake() const {
  const SteadyTime now = steady_clock::now();
  // A phase turns at least every quarter of a second: SDL's chores, due once a second, are done
  // at the first of those wakes that comes after it, without a wake of their own.
  if (cursorShown_ || blinkingShown_) {
    return started_ + NextPhaseChange(now - started_, cursorShown_, blinkingShown_);
  }
  return SteadyTime(std::chrono::ceil<std::chrono::seconds>(now.time_since_epoch() +
                                                            std::chrono::nanoseconds(1)));
}

void WindowMachine::WaitFor(int64_t deadlineNs, bool forInput) {
  // A display found lost while drawing is a stop, and is asked nothing more.
  if (WindowLost()) {
    RequestStop();
    return;
  }
  SteadyTime deadline = NextWake();
  if (deadlineNs != kNoDeadline) {
    deadline = std::min(deadline, SteadyTime(std::chrono::nanoseconds(deadlineNs)));
  }
  const SteadyTime now = steady_clock::now();
  // After a wait SDL's queue holds what the display sent: the connection is read once a wake.
  bool fresh = false;
  if (now < deadline && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    // SDL waits in whole milliseconds. A pause sleeps the last part of one to its deadline; a
    // wait for input may wake up to a millisecond late instead, which saves a wake-up.
    const auto left = forInput ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now)
                               : std::chrono::floor<std::chrono::milliseconds>(deadline - now);
    const int ms = static_cast<int>(left.count());
    using Waited = DisplayLink::Waited;
    const Waited waited = ms == 0 ? Waited::kUnavailable : link_->Wait(ms);
    SDL_Event event;
    fresh = true;
    if (ms == 0) {
      std::this_thread::sleep_until(deadline);
      PumpEvents();
    } else if (waited == Waited::kUnavailable) {
      if (SDL_WaitEventTimeout(&event, ms) != 0) Handle(event);
    } else if (waited != Waited::kTime || steady_clock::now() - lastPump_ >= kChoresEvery) {
      // A wake of the clock alone (a blink) finds nothing to read; SDL's own chores (a signal
      // turned into its quit event, keeping the screen saver off) still come round.
      PumpEvents();
    }
  }
  TakeQueued();
  queueFresh_ = fresh;
  Present();
}

void WindowMachine::SoundAt(int hz, int64_t atNs) { tones_->SoundAt(hz, atNs); }

void WindowMachine::NoSoundAt(int64_t atNs) { tones_->NoSoundAt(atNs); }

void WindowMachine::SoundBetween(int hz, int64_t onNs, int64_t offNs) {
  tones_->SoundBetween(hz, onNs, offNs);
}

void WindowMachine::QuietUntil(int64_t untilNs) { tones_->QuietUntil(untilNs); }

}  // namespace temiros
