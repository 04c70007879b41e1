#include "platform/screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "platform/machine.h"

namespace temiros {
namespace {

struct Rect {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};

// Corners are cut to the screen; a corner before the first column or row counts as that one.
Rect ClipToScreen(int x1, int y1, int x2, int y2) {
  return {std::clamp(x1, 0, kScreenColumns - 1), std::clamp(y1, 0, kScreenRows - 1),
          std::clamp(x2, 0, kScreenColumns - 1), std::clamp(y2, 0, kScreenRows - 1)};
}

uint8_t Attr(int foreground, int background) {
  return static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

}  // namespace

// A window keeps every cell of its rectangle, the frame ring included, so text put on the frame
// cells (reachable with wrap off) stays until the frame is drawn again.
struct Screen::Window {
  WindowId id = 0;
  Rect rect{};
  std::vector<Cell> cells;  // rect.Width() * rect.Height(), row by row
  uint8_t foreground = 7;
  uint8_t background = 0;
  int column = 1;  // cursor, 1-based inside the frame
  int row = 1;
  // The last character filled the row: the cursor stands past the inner width, and the next
  // character is dropped (wrap off) or starts the next row (wrap on).
  bool rowFull = false;
  bool cursorOn = true;
  bool wrap = true;
  bool hidden = false;
  bool framed = false;
  FrameChars frame{};
  uint8_t frameAttr = 0;
  std::string title;
  int titlePlacement = 0;

  int Ring() const { return framed ? 1 : 0; }
  int InnerWidth() const { return rect.Width() - 2 * Ring(); }
  int InnerHeight() const { return rect.Height() - 2 * Ring(); }
  Cell& At(int x, int y) { return cells[static_cast<size_t>(y * rect.Width() + x)]; }
  const Cell& At(int x, int y) const { return cells[static_cast<size_t>(y * rect.Width() + x)]; }
  // A 1-based inside position; 0 and size + 1 are the frame cells of a framed window.
  Cell& Inner(int c, int r) { return At(c - 1 + Ring(), r - 1 + Ring()); }
  uint8_t TextAttr() const { return Attr(foreground, background); }

  void Clear() {
    for (int r = 1; r <= InnerHeight(); ++r) {
      for (int c = 1; c <= InnerWidth(); ++c) Inner(c, r) = Cell{' ', TextAttr()};
    }
    column = row = 1;
    rowFull = false;
  }

  void ScrollUp() {
    for (int r = 1; r < InnerHeight(); ++r) {
      for (int c = 1; c <= InnerWidth(); ++c) Inner(c, r) = Inner(c, r + 1);
    }
    for (int c = 1; c <= InnerWidth(); ++c) Inner(c, InnerHeight()) = Cell{' ', TextAttr()};
  }

  void NewLine() {
    column = 1;
    rowFull = false;
    if (row >= InnerHeight()) {
      ScrollUp();
      row = InnerHeight();
    } else {
      ++row;
    }
  }

  void Write(uint8_t ch) {
    if (rowFull) {
      if (!wrap) return;
      NewLine();
    }
    Inner(column, row) = Cell{ch, TextAttr()};
    if (column >= InnerWidth()) {
      rowFull = true;
    } else {
      ++column;
    }
  }

  // Where a title of n characters starts on the frame line, as an offset into the rectangle.
  int TitleStart(int n) const {
    switch (titlePlacement) {
      case 1:
      case 4:
        return 1;
      case 2:
      case 5:
        return (InnerWidth() - n) / 2 + 1;
      default:
        return InnerWidth() - n + 1;
    }
  }

  void DrawTitle(bool erase) {
    if (!framed || titlePlacement < 1 || titlePlacement > 6) return;
    const int n = std::min(static_cast<int>(title.size()), InnerWidth());
    const bool top = titlePlacement <= 3;
    const int y = top ? 0 : rect.Height() - 1;
    const int x0 = TitleStart(n);
    for (int i = 0; i < n; ++i) {
      const uint8_t ch = erase ? frame[top ? 1 : 6] : static_cast<uint8_t>(title[i]);
      At(x0 + i, y) = Cell{ch, frameAttr};
    }
  }

  void DrawFrame() {
    if (!framed) return;
    const int w = rect.Width(), h = rect.Height();
    for (int x = 1; x < w - 1; ++x) {
      At(x, 0) = Cell{frame[1], frameAttr};
      At(x, h - 1) = Cell{frame[6], frameAttr};
    }
    for (int y = 1; y < h - 1; ++y) {
      At(0, y) = Cell{frame[3], frameAttr};
      At(w - 1, y) = Cell{frame[4], frameAttr};
    }
    At(0, 0) = Cell{frame[0], frameAttr};
    At(w - 1, 0) = Cell{frame[2], frameAttr};
    At(0, h - 1) = Cell{frame[5], frameAttr};
    At(w - 1, h - 1) = Cell{frame[7], frameAttr};
    DrawTitle(false);
  }

  bool Covers(int x, int y) const {
    return !hidden && x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
  }
};

Screen::Screen() = default;
Screen::~Screen() = default;

Screen::Window& Screen::Get(WindowId w) {
  return const_cast<Window&>(static_cast<const Screen&>(*this).Get(w));
}

const Screen::Window& Screen::Get(WindowId w) const {
  if (w < 1 || static_cast<size_t>(w) > windows_.size() || !windows_[w - 1]) {
    throw std::runtime_error("window service: no window with handle " + std::to_string(w));
  }
  return *windows_[w - 1];
}

Screen::Window& Screen::Current() {
  if (current_ == 0) throw std::runtime_error("window service: no current window");
  return Get(current_);
}

void Screen::Raise(Window& win) {
  stack_.erase(std::find(stack_.begin(), stack_.end(), &win));
  stack_.push_back(&win);
}

WindowId Screen::OpenWindow(int x1, int y1, int x2, int y2, int foreground, int background) {
  auto win = std::make_unique<Window>();
  Rect r = ClipToScreen(x1, y1, x2, y2);
  // A reversed rectangle still gives a window: one column or row at its first corner.
  r.x2 = std::max(r.x2, r.x1);
  r.y2 = std::max(r.y2, r.y1);
  win->id = static_cast<WindowId>(windows_.size() + 1);
  win->rect = r;
  win->foreground = static_cast<uint8_t>(foreground & 0x0F);
  win->background = static_cast<uint8_t>(background & 0x0F);
  win->cells.assign(static_cast<size_t>(r.Width() * r.Height()), Cell{' ', win->TextAttr()});
  stack_.push_back(win.get());
  windows_.push_back(std::move(win));
  current_ = windows_.back()->id;
  ++version_;
  return current_;
}

void Screen::CloseWindow(WindowId w) {
  Window& win = Get(w);
  stack_.erase(std::find(stack_.begin(), stack_.end(), &win));
  windows_[w - 1].reset();
  if (current_ == w) current_ = stack_.empty() ? 0 : stack_.back()->id;
  ++version_;
}

void Screen::SetFrame(WindowId w, const FrameChars& frame, int foreground, int background) {
  Window& win = Get(w);
  if (win.rect.Width() < 3 || win.rect.Height() < 3) return;
  if (!win.framed) {
    // The inside shrinks by the ring; the cursor stays at its cell where it can.
    win.framed = true;
    win.column = std::clamp(win.column - 1, 1, win.InnerWidth());
    win.row = std::clamp(win.row - 1, 1, win.InnerHeight());
    win.rowFull = false;
  }
  win.frame = frame;
  win.frameAttr = Attr(foreground, background);
  win.DrawFrame();
  ++version_;
}

void Screen::SetTitle(WindowId w, std::string_view text, int placement) {
  Window& win = Get(w);
  win.DrawTitle(true);
  win.title = std::string(text);
  win.titlePlacement = placement;
  win.DrawTitle(false);
  ++version_;
}

void Screen::UseWindow(WindowId w) {
  Get(w);
  current_ = w;
  ++version_;
}

void Screen::ShowWindow(WindowId w) {
  Window& win = Get(w);
  win.hidden = false;
  Raise(win);
  current_ = w;
  ++version_;
}

void Screen::HideWindow(WindowId w) {
  Get(w).hidden = true;
  ++version_;
}

void Screen::MoveWindow(WindowId w, int x1, int y1, int x2, int y2) {
  Window& win = Get(w);
  const Rect r = ClipToScreen(x1, y1, x2, y2);
  const int least = win.framed ? 3 : 1;
  if (r.Width() < least || r.Height() < least) return;

  // Keep the inside from its top-left corner: cut where the new one is smaller, blank where it
  // is larger; the frame ring is drawn anew.
  const std::vector<Cell> old = win.cells;
  const int oldWidth = win.rect.Width();
  const int oldInnerWidth = win.InnerWidth(), oldInnerHeight = win.InnerHeight();
  win.rect = r;
  win.cells.assign(static_cast<size_t>(r.Width() * r.Height()), Cell{' ', win.TextAttr()});
  const int ring = win.Ring();
  const int keepWidth = std::min(oldInnerWidth, win.InnerWidth());
  const int keepHeight = std::min(oldInnerHeight, win.InnerHeight());
  for (int y = 0; y < keepHeight; ++y) {
    for (int x = 0; x < keepWidth; ++x) {
      win.At(x + ring, y + ring) = old[static_cast<size_t>((y + ring) * oldWidth + x + ring)];
    }
  }
  win.DrawFrame();
  // A cursor beyond the new inside comes back to its last column or row.
  const int reach = win.framed && !win.wrap ? 1 : 0;
  if (win.column > win.InnerWidth() + reach || win.row > win.InnerHeight() + reach) {
    win.rowFull = false;
    win.column = std::min(win.column, win.InnerWidth() + reach);
    win.row = std::min(win.row, win.InnerHeight() + reach);
  }
  ++version_;
}

void Screen::ClearWindow() {
  Current().Clear();
  ++version_;
}

void Screen::GotoXY(int column, int row) {
  Window& win = Current();
  // A framed window without wrap lets the cursor onto its frame cells.
  const int reach = win.framed && !win.wrap ? 1 : 0;
  win.column = std::clamp(column, 1 - reach, win.InnerWidth() + reach);
  win.row = std::clamp(row, 1 - reach, win.InnerHeight() + reach);
  win.rowFull = false;
  ++version_;
}

void Screen::SetTextColor(int colour) {
  Current().foreground = static_cast<uint8_t>(colour & 0x0F);
  ++version_;
}

void Screen::SetBackColor(int colour) {
  Current().background = static_cast<uint8_t>(colour & 0x0F);
  ++version_;
}

void Screen::CursorOn() {
  Current().cursorOn = true;
  ++version_;
}

void Screen::CursorOff() {
  Current().cursorOn = false;
  ++version_;
}

void Screen::SetWrap(bool on) {
  Window& win = Current();
  win.wrap = on;
  // With wrap on the cursor stays inside the frame.
  if (on) {
    win.column = std::clamp(win.column, 1, win.InnerWidth());
    win.row = std::clamp(win.row, 1, win.InnerHeight());
  }
  ++version_;
}

void Screen::PutChar(uint8_t ch) {
  Window& win = Current();
  switch (ch) {
    case 7:
      ++bells_;
      break;
    case 8:
      if (win.rowFull) {
        win.rowFull = false;
      } else if (win.column > 1) {
        --win.column;
      }
      win.Inner(win.column, win.row) = Cell{' ', win.TextAttr()};
      break;
    case 9:
      for (int i = 0; i < 4; ++i) win.Write(' ');
      break;
    case 10:
      win.NewLine();
      break;
    case 12:
      win.Clear();
      break;
    case 13:
      win.column = 1;
      win.rowFull = false;
      break;
    default:
      win.Write(ch);
      break;
  }
  ++version_;
}

void Screen::PutText(std::string_view text) {
  for (char c : text) PutChar(static_cast<uint8_t>(c));
}

void Screen::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
    PutText(text);
  }
  va_end(again);
}

void Screen::ReadLine(Machine& machine, uint8_t* buffer) {
  ShowWindow(Current().id);
  Window& win = Current();
  const bool cursorWas = win.cursorOn;
  win.cursorOn = true;
  ++version_;

  const int limit = buffer[0];
  int count = 0;
  // A stop asked for from outside ends the input with what was typed so far: the keyboard
  // then answers only with Esc, which line input ignores.
  while (count < limit && !machine.StopRequested()) {
    const uint8_t ch = static_cast<uint8_t>(machine.TakeKey() & 0xFF);
    if (ch == kEnterChar) break;
    if (ch == kBackspaceChar || ch == 127) {
      if (count > 0) {
        --count;
        PutChar(8);
      }
    } else if (ch >= 32) {
      buffer[2 + count] = ch;
      ++count;
      PutChar(ch);
    }
  }
  buffer[1] = static_cast<uint8_t>(count);
  buffer[2 + count] = 0;

  win.cursorOn = cursorWas;
  ++version_;
}

WindowId Screen::CurrentWindow() const { return current_; }

ScreenCells Screen::Compose() const {
  ScreenCells cells{};
  for (const Window* win : stack_) {
    if (win->hidden) continue;
    const Rect& r = win->rect;
    for (int y = 0; y < r.Height(); ++y) {
      for (int x = 0; x < r.Width(); ++x) {
        cells[static_cast<size_t>((r.y1 + y) * kScreenColumns + r.x1 + x)] = win->At(x, y);
      }
    }
  }
  return cells;
}

CursorPlace Screen::Cursor() const {
  CursorPlace place;
  if (current_ == 0) return place;
  const Window& win = Get(current_);
  if (!win.cursorOn || win.hidden) return place;
  const int x = win.rect.x1 + win.column - 1 + win.Ring();
  const int y = win.rect.y1 + win.row - 1 + win.Ring();
  // The cursor shows only where no visible window above the current one covers its cell.
  auto it = std::find(stack_.begin(), stack_.end(), &win);
  for (++it; it != stack_.end(); ++it) {
    if ((*it)->Covers(x, y)) return place;
  }
  place.visible = true;
  place.column = x;
  place.row = y;
  return place;
}

uint64_t Screen::Version() const { return version_; }

uint64_t Screen::Bells() const { return bells_; }

}  // namespace temiros
