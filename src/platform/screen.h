// The window service: an 80 x 25 text screen in memory and the stack of windows drawn on it.
//
// Every window keeps its own cells, so a hidden or covered window keeps what is written into
// it and a move keeps its contents. The screen the user sees is composed from the stack when a
// machine presents it. Texts are bytes of the screen's code page (see code_page.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace temiros {

class Machine;

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0;  // background * 16 + foreground
  bool operator==(const Cell&) const = default;
};

using ScreenCells = std::array<Cell, kScreenColumns * kScreenRows>;

// Where the text cursor shows on the composed screen, if anywhere.
struct CursorPlace {
  bool visible = false;
  int column = 0;  // 0-based screen column
  int row = 0;     // 0-based screen row
};

// A window handle; 0 holds no window.
using WindowId = int;

// Frames: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
using FrameChars = std::array<uint8_t, 8>;
inline constexpr FrameChars kSingleFrame = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
inline constexpr FrameChars kDoubleFrame = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};

class Screen {
 public:
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Rectangles are absolute, 0-based and inclusive; a corner beyond column 79 or row 24 is
  // clipped to it (one before column or row 0 to 0). A new window has no frame, wrap on, the
  // cursor on, blank cells in its colours, and comes up on top as the current window. A
  // reversed rectangle still gives a window: one column or row at its first corner.
  //
  // A handle that holds no window (never opened, or closed) makes every operation throw
  // std::runtime_error, as do the current-window operations when no window is open.
  WindowId OpenWindow(int x1, int y1, int x2, int y2, int foreground, int background);
  // If w was current, the topmost remaining window (hidden or not) becomes current.
  void CloseWindow(WindowId w);
  // Ignored on a window smaller than 3 x 3.
  void SetFrame(WindowId w, const FrameChars& frame, int foreground, int background);
  // Placement 0 none, 1/2/3 top left/centre/right, 4/5/6 bottom left/centre/right. The title
  // is kept and drawn again with every frame; on a window without a frame it shows once framed.
  void SetTitle(WindowId w, std::string_view text, int placement);
  void UseWindow(WindowId w);
  void ShowWindow(WindowId w);
  void HideWindow(WindowId w);
  // Ignored when the clipped rectangle is reversed, or smaller than 3 x 3 for a framed window.
  void MoveWindow(WindowId w, int x1, int y1, int x2, int y2);

  // These act on the current window. Positions are 1-based inside the frame; with wrap off,
  // 0 and size + 1 reach the frame cells of a framed window. Writing the last column leaves the
  // cursor there; only the next character is dropped (wrap off) or starts the next row, and a
  // row below the last scrolls the inside up.
  void ClearWindow();
  void GotoXY(int column, int row);
  void SetTextColor(int colour);
  void SetBackColor(int colour);
  void CursorOn();
  void CursorOff();
  void SetWrap(bool on);
  void PutChar(uint8_t ch);
  void PutText(std::string_view text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Line input into the current window. buffer[0] is the most characters to accept; on return
  // buffer[1] holds the count and the text follows from buffer[2], zero-terminated. The buffer
  // must hold buffer[0] + 3 bytes. The window comes up on top with its cursor shown; the
  // cursor setting is back as it was on return. A limit of 0, or a stop requested from outside,
  // ends the input at once with what was typed so far.
  void ReadLine(Machine& machine, uint8_t* buffer);

  WindowId CurrentWindow() const;

  // What a machine presents.
  ScreenCells Compose() const;
  // The current window's cursor, if it is on, the window is shown and no window above it
  // covers that cell.
  CursorPlace Cursor() const;
  // Grows with every change, so a machine presents only when something changed.
  uint64_t Version() const;
  // Grows with every bell (character 7) written.
  uint64_t Bells() const;

 private:
  struct Window;
  Window& Get(WindowId w);
  const Window& Get(WindowId w) const;
  Window& Current();
  void Raise(Window& win);  // to the top of the stack

  std::vector<Window*> stack_;  // bottom to top; owned by windows_
  std::vector<std::unique_ptr<Window>> windows_;
  WindowId current_ = 0;
  uint64_t version_ = 0;
  uint64_t bells_ = 0;
};

}  // namespace temiros
