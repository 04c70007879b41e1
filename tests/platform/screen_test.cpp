/*
 * Checks the stack of text windows in Screen by comparing what Compose returns, characters and
 * colour attributes, with expected pictures. OpenWindow and MoveWindow take zero-based screen
 * corners, both inside the window, while GotoXY counts from 1 within the current window. Opening
 * or showing a window puts it on top and makes it current; UseWindow only redirects the writing,
 * so the order of these calls decides where text lands and what can be seen. Tests that share one
 * Screen build on what their earlier steps left.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/screen_text.h"

namespace temiros {
namespace {

// The smallest rectangle holding every cell of one attribute, and how many cells have it.
struct Extent {
  // Starts as an empty rectangle, with the first corner past the last cell and the second before
  // the first, so the first match sets all four sides. With no match it stays so and count is 0.
  int x1 = kScreenColumns, y1 = kScreenRows, x2 = -1, y2 = -1, count = 0;
  bool operator==(const Extent&) const = default;
};

// Comparing the count with the area tells a full rectangle from one with holes: 0,0..2,1 holds 3 x
// 2 = 6 cells, so a count of 5 means that one is covered or has other colours.
Extent ExtentOf(const ScreenCells& cells, uint8_t attr) {
  Extent e;
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x) {
      if (cells[static_cast<size_t>(y * kScreenColumns + x)].attr != attr) continue;
      e = {std::min(e.x1, x), std::min(e.y1, y), std::max(e.x2, x), std::max(e.y2, y), e.count + 1};
    }
  }
  return e;
}

std::ostream& operator<<(std::ostream& os, const Extent& e) {
  return os << e.x1 << "," << e.y1 << ".." << e.x2 << "," << e.y2 << " (" << e.count << ")";
}

// GoogleTest makes a new fixture, and so a new Screen, for each TEST_F. Text and Colours compose
// the picture again at each call, so they see the state at that moment.
class ScreenTest : public ::testing::Test {
 protected:
  std::string Text(int row, int x1, int x2) const {
    return ScreenText(screen.Compose(), row, x1, x2);
  }
  // Gives two hex digits per cell, background first and text second, and a slash after each row:
  // text colour 15 on background 1 reads 1F, and two cells side by side read "1F2F/".
  std::string Colours(int x1, int y1, int x2, int y2) const {
    std::string all;
    for (const auto& row : ScreenColours(screen.Compose(), x1, y1, x2, y2)) all += row + "/";
    return all;
  }

  Screen screen;
};

TEST_F(ScreenTest, OpenWindowClipsToTheScreenAndGivesAtLeastOneCell) {
  struct Case {
    int x1, y1, x2, y2;
    Extent shown;
  };
  // Corners outside are cut to columns 0..79 and rows 0..24: 78,23..85,30 becomes 78,23..79,24,
  // which is 4 cells. A second corner before the first is brought up to it, so a window has at
  // least one cell.
  const Case kCases[] = {
      {0, 0, 80, 25, {0, 0, 79, 24, 2000}},   // the full-screen window of the program
      {74, 20, 75, 21, {74, 20, 75, 21, 4}},  // the parking rectangle
      {78, 23, 85, 30, {78, 23, 79, 24, 4}},  // corners beyond the screen
      {10, 5, 5, 3, {10, 5, 10, 5, 1}},       // reversed: one cell at the first corner
      {-3, -2, 2, 1, {0, 0, 2, 1, 6}},        // before the first column and row
      {90, 30, 95, 40, {79, 24, 79, 24, 1}},  // wholly off the screen
  };
  for (const auto& c : kCases) {
    Screen s;
    const WindowId w = s.OpenWindow(c.x1, c.y1, c.x2, c.y2, 15, 1);
    EXPECT_EQ(s.CurrentWindow(), w);
    EXPECT_EQ(ExtentOf(s.Compose(), 0x1F), c.shown)
        << c.x1 << "," << c.y1 << ".." << c.x2 << "," << c.y2;
  }
}

TEST_F(ScreenTest, StackingShowingHidingAndClosing) {
  const WindowId a = screen.OpenWindow(0, 0, 9, 4, 15, 1);   // blue
  const WindowId b = screen.OpenWindow(5, 2, 14, 6, 15, 2);  // green, on top
  EXPECT_EQ(screen.CurrentWindow(), b);
  EXPECT_EQ(Colours(4, 3, 5, 3), "1F2F/");  // b covers a where they overlap

  // Showing a window that is already visible still raises it: column 9, the last of a, now hides
  // b, which is seen from column 10 on.
  screen.ShowWindow(a);
  EXPECT_EQ(screen.CurrentWindow(), a);
  EXPECT_EQ(Colours(9, 3, 10, 3), "1F2F/");

  // Hidden: what it covered shows again, and the current window stays.
  screen.UseWindow(b);
  screen.HideWindow(a);
  EXPECT_EQ(screen.CurrentWindow(), b);
  EXPECT_EQ(Colours(4, 3, 5, 3), "002F/");
  EXPECT_EQ(ExtentOf(screen.Compose(), 0x1F).count, 0);

  // A hidden window keeps what is written into it.
  screen.UseWindow(a);
  screen.GotoXY(1, 1);
  screen.PutText("hidden");
  EXPECT_EQ(Text(0, 0, 5), "      ");
  screen.ShowWindow(a);
  EXPECT_EQ(Text(0, 0, 5), "hidden");

  // Closing the current window makes the topmost remaining one current.
  const WindowId c = screen.OpenWindow(30, 10, 31, 11, 0, 4);
  // Raises b over c, so the stack is a, c, b from the bottom. UseWindow then makes c current again
  // without raising it, so the current window is closed while b is topmost.
  screen.ShowWindow(b);
  screen.UseWindow(c);
  screen.CloseWindow(c);
  EXPECT_EQ(screen.CurrentWindow(), b);
  // Closing another window keeps the current one.
  screen.CloseWindow(a);
  EXPECT_EQ(screen.CurrentWindow(), b);
  EXPECT_EQ(Colours(4, 3, 5, 3), "002F/");

  screen.CloseWindow(b);
  EXPECT_EQ(screen.CurrentWindow(), 0);
  EXPECT_EQ(screen.Compose(), ScreenCells{});
}

TEST_F(ScreenTest, CoveredWindowKeepsWritesUntilUncovered) {
  const WindowId lower = screen.OpenWindow(0, 0, 19, 0, 7, 0);
  const WindowId upper = screen.OpenWindow(0, 0, 9, 0, 0, 7);
  // Opening upper made it current, so writing must be sent back to lower. UseWindow does not raise
  // it, and its first ten characters stay hidden under upper.
  screen.UseWindow(lower);
  screen.PutText("0123456789abcdefghij");
  EXPECT_EQ(Text(0, 0, 19), "          abcdefghij");
  screen.CloseWindow(upper);
  EXPECT_EQ(Text(0, 0, 19), "0123456789abcdefghij");
}

TEST_F(ScreenTest, ClosingEveryWindowShowsTheScreenAsAtStart) {
  std::vector<WindowId> windows;
  for (int i = 0; i < 5; ++i) {
    windows.push_back(screen.OpenWindow(i * 3, i, i * 3 + 20, i + 10, i + 1, 7 - i));
    screen.SetFrame(windows.back(), kDoubleFrame, 15, i);
    screen.SetTitle(windows.back(), "T", 2);
    screen.PutText("text");
  }
  screen.HideWindow(windows[2]);
  for (const WindowId w : windows) screen.CloseWindow(w);
  EXPECT_EQ(screen.Compose(), ScreenCells{});
  EXPECT_FALSE(screen.Cursor().visible);
}

TEST_F(ScreenTest, AWindowThatIsNotThereIsAFatalError) {
  const WindowId closed = screen.OpenWindow(0, 0, 5, 5, 7, 0);
  const WindowId open = screen.OpenWindow(10, 10, 15, 15, 7, 0);
  screen.CloseWindow(closed);
  // Giving the operations one function type lets a single loop try them with an id already closed,
  // zero, a negative one and one far beyond the two opened.
  const std::function<void(WindowId)> kOperations[] = {
      [&](WindowId w) { screen.CloseWindow(w); },
      [&](WindowId w) { screen.SetFrame(w, kSingleFrame, 7, 0); },
      [&](WindowId w) { screen.SetTitle(w, "x", 2); },
      [&](WindowId w) { screen.UseWindow(w); },
      [&](WindowId w) { screen.ShowWindow(w); },
      [&](WindowId w) { screen.HideWindow(w); },
      [&](WindowId w) { screen.MoveWindow(w, 1, 1, 4, 4); },
  };
  for (const auto& operation : kOperations) {
    for (const WindowId w : {closed, WindowId{0}, WindowId{-1}, WindowId{99}}) {
      EXPECT_THROW(operation(w), std::runtime_error) << "window " << w;
    }
    EXPECT_EQ(screen.CurrentWindow(), open);
  }
  // With no window at all, the operations on the current window fail the same way.
  screen.CloseWindow(open);
  EXPECT_THROW(screen.ClearWindow(), std::runtime_error);
  EXPECT_THROW(screen.PutChar('x'), std::runtime_error);
  EXPECT_THROW(screen.GotoXY(1, 1), std::runtime_error);
}

TEST_F(ScreenTest, FrameOnTheOuterRingInItsColours) {
  const WindowId w = screen.OpenWindow(2, 1, 6, 4, 15, 1);
  screen.SetFrame(w, kSingleFrame, 14, 4);
  EXPECT_EQ(Text(1, 2, 6), "┌───┐");
  EXPECT_EQ(Text(2, 2, 6), "│   │");
  EXPECT_EQ(Text(3, 2, 6), "│   │");
  EXPECT_EQ(Text(4, 2, 6), "└───┘");
  // The ring has the frame's 4E (14 on 4) and the inside keeps the window's 1F; of 5 x 4 cells, 3
  // x 2 remain for text.
  EXPECT_EQ(Colours(2, 1, 6, 2), "4E4E4E4E4E/4E1F1F1F4E/");
  // Writing starts inside the frame and stops at its right side.
  screen.SetWrap(false);
  screen.PutText("abcdef");
  EXPECT_EQ(Text(2, 2, 6), "│abc│");
  // A new frame replaces the old one.
  screen.SetFrame(w, kDoubleFrame, 15, 0);
  EXPECT_EQ(Text(1, 2, 6), "╔═══╗");
  EXPECT_EQ(Text(2, 2, 6), "║abc║");
}

// From 2 to 3 is only two cells, so one case is too narrow and the other too low. The frame is
// refused without an error, and the text starts at the window's own corner instead of inside a
// ring.
TEST_F(ScreenTest, FrameNeedsThreeByThree) {
  for (const auto& [x2, y2] : {std::pair{3, 9}, std::pair{9, 3}}) {
    Screen s;
    const WindowId w = s.OpenWindow(2, 2, x2, y2, 15, 1);
    s.SetFrame(w, kSingleFrame, 14, 4);
    s.PutChar('x');
    EXPECT_EQ(ScreenText(s.Compose(), 2, 2, 3), "x ");
    EXPECT_EQ(ExtentOf(s.Compose(), 0x4E).count, 0);
  }
}

TEST_F(ScreenTest, TitlePlacements) {
  // Outer width 12, inner width 10; a 3-character title.
  struct Case {
    int placement;
    std::string top, bottom;
  };
  // Placement 0 shows no title, 1 to 3 put it left, centred and right on the top line, 4 to 6 the
  // same on the bottom. Centred, the 10 - 3 = 7 spare cells split into 3 before and 4 after.
  const Case kCases[] = {
      {0, "┌──────────┐", "└──────────┘"}, {1, "┌ABC───────┐", "└──────────┘"},
      {2, "┌───ABC────┐", "└──────────┘"}, {3, "┌───────ABC┐", "└──────────┘"},
      {4, "┌──────────┐", "└ABC───────┘"}, {5, "┌──────────┐", "└───ABC────┘"},
      {6, "┌──────────┐", "└───────ABC┘"},
  };
  for (const auto& c : kCases) {
    Screen s;
    const WindowId w = s.OpenWindow(0, 0, 11, 3, 15, 1);
    s.SetFrame(w, kSingleFrame, 14, 4);
    s.SetTitle(w, "ABC", c.placement);
    EXPECT_EQ(ScreenText(s.Compose(), 0, 0, 11), c.top) << "placement " << c.placement;
    EXPECT_EQ(ScreenText(s.Compose(), 3, 0, 11), c.bottom) << "placement " << c.placement;
    EXPECT_EQ(ExtentOf(s.Compose(), 0x4E).count, 2 * 12 + 2 * 2) << "placement " << c.placement;
  }
}

TEST_F(ScreenTest, TitleIsCutCentredReplacedAndKeptAcrossFrames) {
  const WindowId w = screen.OpenWindow(0, 0, 11, 3, 15, 1);
  screen.SetFrame(w, kSingleFrame, 14, 4);
  screen.SetTitle(w, "ABCDEFGHIJKLMN", 2);
  EXPECT_EQ(Text(0, 0, 11), "┌ABCDEFGHIJ┐");
  // Odd leftover: (10 - 5) / 2 + 1 = 3.
  screen.SetTitle(w, "Enter", 2);
  EXPECT_EQ(Text(0, 0, 11), "┌──Enter───┐");
  // A new frame keeps the title; an empty title removes it.
  screen.SetFrame(w, kDoubleFrame, 15, 0);
  EXPECT_EQ(Text(0, 0, 11), "╔══Enter═══╗");
  EXPECT_EQ(Colours(3, 0, 3, 0), "0F/");
  screen.SetTitle(w, "", 2);
  EXPECT_EQ(Text(0, 0, 11), "╔══════════╗");
  // A title set before the frame appears with it.
  const WindowId v = screen.OpenWindow(20, 0, 31, 3, 15, 1);
  screen.SetTitle(v, "SORRY", 6);
  EXPECT_EQ(Text(3, 20, 31), "            ");
  screen.SetFrame(v, kSingleFrame, 14, 4);
  EXPECT_EQ(Text(3, 20, 31), "└─────SORRY┘");
  // Removing a bottom title gives back the bottom line of the frame, not the top one.
  screen.SetFrame(v, FrameChars{'+', '=', '+', '|', '|', '+', '-', '+'}, 14, 4);
  screen.SetTitle(v, "", 0);
  EXPECT_EQ(Text(0, 20, 31), "+==========+");
  EXPECT_EQ(Text(3, 20, 31), "+----------+");
}

TEST_F(ScreenTest, MoveKeepsContentsFromTheTopLeft) {
  const WindowId w = screen.OpenWindow(0, 0, 5, 3, 15, 1);
  screen.PutText(
      "abcdef"
      "ghijkl"
      "mnopqr"
      "stuvwx");
  // Smaller: cut.
  screen.MoveWindow(w, 10, 10, 12, 11);
  EXPECT_EQ(Text(10, 10, 12), "abc");
  EXPECT_EQ(Text(11, 10, 12), "ghi");
  EXPECT_EQ(ExtentOf(screen.Compose(), 0x1F), (Extent{10, 10, 12, 11, 6}));
  // Larger again: the cut part is gone, the new cells are blank.
  screen.MoveWindow(w, 0, 0, 7, 2);
  EXPECT_EQ(Text(0, 0, 7), "abc     ");
  EXPECT_EQ(Text(1, 0, 7), "ghi     ");
  EXPECT_EQ(Text(2, 0, 7), "        ");
  EXPECT_EQ(Colours(0, 2, 7, 2), "1F1F1F1F1F1F1F1F/");
}

TEST_F(ScreenTest, MoveKeepsFrameTitleColoursStackPlaceAndVisibility) {
  const WindowId lower = screen.OpenWindow(0, 0, 9, 4, 15, 1);
  screen.SetFrame(lower, kSingleFrame, 14, 4);
  screen.SetTitle(lower, "AB", 2);
  screen.PutText("xy");
  const WindowId upper = screen.OpenWindow(20, 0, 29, 9, 0, 7);

  // Moved under the upper window, the lower one stays below it.
  screen.MoveWindow(lower, 18, 2, 29, 6);
  EXPECT_EQ(screen.CurrentWindow(), upper);
  EXPECT_EQ(Text(2, 18, 29), "┌─          ");
  screen.HideWindow(upper);
  // The frame and title are laid out anew for the width of 12: 10 - 2 = 8 spare cells, four on
  // each side of AB.
  EXPECT_EQ(Text(2, 18, 29), "┌────AB────┐");
  EXPECT_EQ(Text(3, 18, 29), "│xy        │");
  EXPECT_EQ(Colours(18, 3, 20, 3), "4E1F1F/");

  // A hidden window stays hidden when moved, and shows at its new place.
  screen.MoveWindow(upper, 0, 20, 3, 24);
  EXPECT_EQ(ExtentOf(screen.Compose(), 0x70).count, 0);
  screen.ShowWindow(upper);
  EXPECT_EQ(ExtentOf(screen.Compose(), 0x70), (Extent{0, 20, 3, 24, 20}));
  // The colours it writes in are kept.
  screen.PutChar('z');
  EXPECT_EQ(Colours(0, 20, 0, 20), "70/");
}

TEST_F(ScreenTest, MoveIgnoresTooSmallRectanglesAndClipsTheRest) {
  const WindowId plain = screen.OpenWindow(0, 0, 1, 1, 15, 1);
  const WindowId framed = screen.OpenWindow(10, 0, 14, 4, 15, 2);
  // The frame takes the window's own colours, so ExtentOf counts ring and inside together: 5 x 5 =
  // 25 cells.
  screen.SetFrame(framed, kSingleFrame, 15, 2);
  struct Case {
    WindowId w;
    int x1, y1, x2, y2;
    uint8_t attr;
    Extent shown;
  };
  // The cases share two windows and run in order: an ignored move must show the place left by the
  // case before. Unlike OpenWindow, MoveWindow does not turn a reversed rectangle into one cell.
  const Case kCases[] = {
      {plain, 5, 5, 4, 5, 0x1F, {0, 0, 1, 1, 4}},           // reversed: ignored
      {plain, 5, 5, 5, 5, 0x1F, {5, 5, 5, 5, 1}},           // one cell is enough without a frame
      {framed, 20, 5, 21, 9, 0x2F, {10, 0, 14, 4, 25}},     // 2 wide: ignored for a framed one
      {framed, 20, 5, 24, 6, 0x2F, {10, 0, 14, 4, 25}},     // 2 high: ignored as well
      {framed, 77, 22, 90, 30, 0x2F, {77, 22, 79, 24, 9}},  // clipped to 3 x 3
  };
  for (const auto& c : kCases) {
    screen.MoveWindow(c.w, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(ExtentOf(screen.Compose(), c.attr), c.shown)
        << c.x1 << "," << c.y1 << ".." << c.x2 << "," << c.y2;
  }
  EXPECT_EQ(Text(22, 77, 79), "┌─┐");
  EXPECT_EQ(Text(24, 77, 79), "└─┘");
}

TEST_F(ScreenTest, ClearWindowBlanksTheInsideInTheCurrentColours) {
  const WindowId w = screen.OpenWindow(0, 0, 4, 3, 15, 1);
  screen.SetFrame(w, kSingleFrame, 14, 4);
  screen.PutText("abcdef");
  screen.SetBackColor(2);
  screen.SetTextColor(0);
  // Clears in colours set after the frame was drawn, 0 on 2, so the inside turns 20 and the frame
  // stays 4E. The writing position returns to the first inner cell, where q lands.
  screen.ClearWindow();
  EXPECT_EQ(Text(1, 0, 4), "│   │");
  EXPECT_EQ(Text(2, 0, 4), "│   │");
  EXPECT_EQ(Colours(0, 1, 4, 2), "4E2020204E/4E2020204E/");
  screen.PutChar('q');
  EXPECT_EQ(Text(1, 0, 4), "│q  │");
}

TEST_F(ScreenTest, GotoXYCutsToTheInsideAndReachesTheFrameOnlyWithoutWrap) {
  // An 8 x 3 inside at columns 1..8, rows 1..3 of the screen.
  struct Case {
    bool wrap;
    int column, row;
    int screenColumn, screenRow;
  };
  // With wrap on, positions are cut to 1..8 and 1..3; with wrap off the limits widen by one cell
  // to 0..9 and 0..4, so 20,20 ends on the lower right corner of the frame.
  const Case kCases[] = {
      {true, 0, 0, 1, 1},  {true, 1, 1, 1, 1},    {true, 8, 3, 8, 3},    {true, 9, 4, 8, 3},
      {true, -4, 2, 1, 2}, {true, 50, 50, 8, 3},  {false, 0, 0, 0, 0},   {false, 9, 4, 9, 4},
      {false, 0, 2, 0, 2}, {false, 20, 20, 9, 4}, {false, -1, -1, 0, 0}, {false, 4, 2, 4, 2},
  };
  for (const auto& c : kCases) {
    Screen s;
    const WindowId w = s.OpenWindow(0, 0, 9, 4, 15, 1);
    s.SetFrame(w, kSingleFrame, 14, 4);
    s.SetWrap(c.wrap);
    s.GotoXY(c.column, c.row);
    s.PutChar('#');
    const ScreenCells cells = s.Compose();
    EXPECT_EQ(ScreenText(cells, c.screenRow, c.screenColumn, c.screenColumn), "#")
        << "wrap " << c.wrap << " goto " << c.column << "," << c.row;
    // Even on the frame the character takes the window's writing colours, not the frame's 4E.
    EXPECT_EQ(cells[static_cast<size_t>(c.screenRow * kScreenColumns + c.screenColumn)].attr, 0x1F);
  }
  // Without a frame there is nothing to reach: 0 counts as 1 even with wrap off.
  Screen s;
  s.OpenWindow(5, 5, 9, 6, 15, 1);
  s.SetWrap(false);
  s.GotoXY(0, 0);
  s.PutChar('#');
  s.GotoXY(6, 3);
  s.PutChar('$');
  EXPECT_EQ(ScreenText(s.Compose(), 5, 4, 10), " #     ");
  EXPECT_EQ(ScreenText(s.Compose(), 6, 4, 10), "     $ ");
}

TEST_F(ScreenTest, ControlCharacters) {
  struct Case {
    const char* text;
    std::string row1, row2;
  };
  // A backspace steps back and blanks the cell, so abc, backspace, d gives abd. A tab writes four
  // blanks and does not seek a tab stop; a line feed also returns to column 1; a form feed clears
  // and goes to the first cell. The codes in the last case are drawn as characters.
  const Case kCases[] = {
      {"ab\acd", "abcd    ", "        "},    {"abc\bd", "abd     ", "        "},
      {"a\b\bb", "b       ", "        "},  // never before column 1
      {"ab\b", "a       ", "        "},      {"a\tb", "a    b  ", "        "},
      {"ab\ncd", "ab      ", "cd      "},    {"abcd\rX", "Xbcd    ", "        "},
      {"ab\ncd\fX", "X       ", "        "}, {"\x01\x13\x1B", "☺‼←     ", "        "},
  };
  for (const auto& c : kCases) {
    Screen s;
    s.OpenWindow(0, 0, 7, 1, 15, 1);
    s.PutText(c.text);
    EXPECT_EQ(ScreenText(s.Compose(), 0, 0, 7), c.row1) << c.text;
    EXPECT_EQ(ScreenText(s.Compose(), 1, 0, 7), c.row2) << c.text;
  }
}

TEST_F(ScreenTest, BellsTabsAndFormFeedsUseTheCurrentColours) {
  screen.OpenWindow(0, 0, 7, 1, 15, 1);
  screen.PutText("\a\a");
  EXPECT_EQ(screen.Bells(), 2u);
  EXPECT_EQ(Text(0, 0, 7), "        ");
  screen.SetBackColor(4);
  screen.PutText("\tx");
  // The tab's four blanks and the x make five cells in 4F; the sixth was not written and keeps 1F.
  EXPECT_EQ(Colours(0, 0, 5, 0), "4F4F4F4F4F1F/");
  screen.SetBackColor(2);
  screen.PutChar('\f');
  EXPECT_EQ(Colours(0, 0, 7, 1), "2F2F2F2F2F2F2F2F/2F2F2F2F2F2F2F2F/");
  EXPECT_EQ(screen.Bells(), 2u);
}

TEST_F(ScreenTest, WrapOffDropsWhatPassesTheRightSide) {
  screen.OpenWindow(0, 0, 4, 1, 15, 1);
  screen.SetWrap(false);
  // The position ends just past column 5 while f, g and h are dropped, so a later backspace
  // reaches the e and not the d before it.
  screen.PutText("abcdefgh");
  EXPECT_EQ(Text(0, 0, 4), "abcde");
  EXPECT_EQ(Text(1, 0, 4), "     ");
  // Backspace from there blanks the last column; a new line carries on.
  screen.PutText("\bZ\nxy");
  EXPECT_EQ(Text(0, 0, 4), "abcdZ");
  EXPECT_EQ(Text(1, 0, 4), "xy   ");
}

TEST_F(ScreenTest, WrapOnContinuesAndScrollsBelowTheLastRow) {
  screen.OpenWindow(0, 0, 3, 2, 15, 1);
  screen.PutText("abcdefghijkl");
  // The last cell is written without scrolling ...
  EXPECT_EQ(Text(0, 0, 3), "abcd");
  EXPECT_EQ(Text(1, 0, 3), "efgh");
  EXPECT_EQ(Text(2, 0, 3), "ijkl");
  // ... the next character scrolls the inside up, with a blank row in the current colours.
  screen.SetBackColor(4);
  // The scroll waits until m needs a cell, so the new bottom row takes the background set in
  // between: all four cells turn 4F, not only the one with m.
  screen.PutChar('m');
  EXPECT_EQ(Text(0, 0, 3), "efgh");
  EXPECT_EQ(Text(1, 0, 3), "ijkl");
  EXPECT_EQ(Text(2, 0, 3), "m   ");
  EXPECT_EQ(Colours(0, 2, 3, 2), "4F4F4F4F/");
  // A line feed on the last row scrolls too.
  screen.PutText("\nn");
  EXPECT_EQ(Text(0, 0, 3), "ijkl");
  EXPECT_EQ(Text(2, 0, 3), "n   ");
}

TEST_F(ScreenTest, ScrollingStaysInsideTheFrame) {
  const WindowId w = screen.OpenWindow(0, 0, 4, 3, 15, 1);
  screen.SetFrame(w, kSingleFrame, 14, 4);
  screen.SetTitle(w, "T", 4);
  // Seven characters for 3 x 2 inner cells: g scrolls abc out, and neither the frame nor the
  // bottom title may move with the text.
  screen.PutText(
      "abc"
      "def"
      "g");
  EXPECT_EQ(Text(0, 0, 4), "┌───┐");
  EXPECT_EQ(Text(1, 0, 4), "│def│");
  EXPECT_EQ(Text(2, 0, 4), "│g  │");
  EXPECT_EQ(Text(3, 0, 4), "└T──┘");
}

TEST_F(ScreenTest, PrintfWritesThroughPutChar) {
  screen.OpenWindow(0, 0, 9, 1, 15, 1);
  screen.Printf("%03d|%s\n%c", 7, "ab", 'Z');
  EXPECT_EQ(Text(0, 0, 9), "007|ab    ");
  EXPECT_EQ(Text(1, 0, 9), "Z         ");
}

TEST_F(ScreenTest, CursorShowsWhereTheCurrentWindowWritesNext) {
  const WindowId w = screen.OpenWindow(10, 5, 19, 9, 15, 1);
  screen.SetFrame(w, kSingleFrame, 14, 4);
  // The inside begins at 11,6, so column 3, row 2 is screen column 11 + 3 - 1 = 13 and screen row
  // 6 + 2 - 1 = 7.
  screen.GotoXY(3, 2);
  CursorPlace place = screen.Cursor();
  EXPECT_TRUE(place.visible);
  EXPECT_EQ(place.column, 13);
  EXPECT_EQ(place.row, 7);
  screen.CursorOff();
  EXPECT_FALSE(screen.Cursor().visible);
  screen.CursorOn();

  // Not where another window covers that cell, nor while hidden.
  const WindowId cover = screen.OpenWindow(13, 7, 13, 7, 0, 7);
  screen.UseWindow(w);
  EXPECT_FALSE(screen.Cursor().visible);
  // The x goes under cover, and the cursor moves on to column 14, which cover does not reach.
  screen.PutChar('x');
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_EQ(screen.Cursor().column, 14);
  screen.HideWindow(w);
  EXPECT_FALSE(screen.Cursor().visible);
  screen.ShowWindow(w);
  EXPECT_TRUE(screen.Cursor().visible);
  screen.UseWindow(cover);
  screen.CursorOff();
  EXPECT_FALSE(screen.Cursor().visible);
}

TEST_F(ScreenTest, VersionGrowsWithEveryChange) {
  uint64_t last = screen.Version();
  // Compares with the version at the call before and then remembers the new one, so a check speaks
  // only for the operation just above it.
  auto grew = [&] {
    const bool g = screen.Version() > last;
    last = screen.Version();
    return g;
  };
  const WindowId w = screen.OpenWindow(0, 0, 9, 4, 15, 1);
  EXPECT_TRUE(grew());
  screen.SetFrame(w, kSingleFrame, 14, 4);
  EXPECT_TRUE(grew());
  screen.SetTitle(w, "A", 2);
  EXPECT_TRUE(grew());
  screen.PutChar('x');
  EXPECT_TRUE(grew());
  // Moving the cursor changes no cell but must count, as must CursorOff.
  screen.GotoXY(2, 2);
  EXPECT_TRUE(grew());
  screen.CursorOff();
  EXPECT_TRUE(grew());
  screen.HideWindow(w);
  EXPECT_TRUE(grew());
  screen.ShowWindow(w);
  EXPECT_TRUE(grew());
  screen.MoveWindow(w, 1, 1, 10, 5);
  EXPECT_TRUE(grew());
  screen.ClearWindow();
  EXPECT_TRUE(grew());
  screen.CloseWindow(w);
  EXPECT_TRUE(grew());
  // Nothing was called in between but Version itself, which must not raise the number.
  EXPECT_FALSE(grew());
}

}  // namespace
}  // namespace temiros
