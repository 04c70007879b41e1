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
  // clipped to it. A new window has no frame, wrap on, blank cells in its colours, and comes
  // up on top as the current window.
  WindowId OpenWindow(int x1, int y1, int x2, int y2, int foreground, int background);
  void CloseWindow(WindowId w);
  void SetFrame(WindowId w, const FrameChars& frame, int foreground, int background);
  // Placement 0 none, 1/2/3 top left/centre/right, 4/5/6 bottom left/centre/right.
  void SetTitle(WindowId w, std::string_view text, int placement);
  void UseWindow(WindowId w);
  void ShowWindow(WindowId w);
  void HideWindow(WindowId w);
  void MoveWindow(WindowId w, int x1, int y1, int x2, int y2);

  // These act on the current window. Positions are 1-based inside the frame.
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
  // must hold buffer[0] + 3 bytes.
  void ReadLine(Machine& machine, uint8_t* buffer);

  WindowId CurrentWindow() const;

  // What a machine presents.
  ScreenCells Compose() const;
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
