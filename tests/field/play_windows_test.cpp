/*
 * Checks how play windows are created, placed, painted, shown, hidden and drawn into, by reading
 * back the composed screen of a headless machine. A white window fills the screen first, so a
 * black window, or the lack of one, shows in the colours read. ScreenColours gives two hex digits
 * a cell, background then text colour: F0 is the white paper, 00 a black window. Several tests
 * make another window current just before a call, so the current window afterwards tells whether
 * the call switched to its own.
 */
#include <gtest/gtest.h>

#include "field/play_windows.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

// Inclusive corners of the board: 14 characters by 15 lines, which is 7 cells of two characters
// across and 15 rows.
constexpr int kLeft = 21, kTop = 7, kRight = 34, kBottom = 21;

// Member order matters: the game is built on the machine, and the paper is opened through the
// game's screen.
struct PlayWindowFixture : testing::Test {
  HeadlessMachine m;
  Game g{m};
  // A white screen behind everything, so black windows show where they are.
  WindowId paper = g.screen.OpenWindow(0, 0, 79, 24, 0, 15);
};

TEST_F(PlayWindowFixture, CreatePlayWindowOpensABlackClearedWindowWithoutCursorOrWrap) {
  WindowId parked = 0;
  CreatePlayWindow(g, parked, 74, 20, 75, 21, 0);

  ASSERT_NE(parked, 0);
  EXPECT_EQ(g.screen.CurrentWindow(), parked);
  EXPECT_FALSE(g.screen.Cursor().visible);
  const ScreenCells screen = g.screen.Compose();
  EXPECT_EQ(ScreenColours(screen, 73, 20, 76, 21),
            (std::vector<std::string>{"F00000F0", "F00000F0"}));
  // Too small for the frame it was given; and with wrap off a third character is dropped.
  EXPECT_EQ(ScreenText(screen, 20, 74, 75), "  ");
  g.screen.PutText("abc");
  EXPECT_EQ(ScreenText(g.screen.Compose(), 20, 74, 75), "ab");
  EXPECT_EQ(ScreenText(g.screen.Compose(), 21, 74, 75), "  ");
}

TEST_F(PlayWindowFixture, CreatePlayWindowFramesInBlackUnlessToldNot) {
  WindowId framed = 0, bare = 0;
  CreatePlayWindow(g, framed, 10, 2, 14, 5, 0);
  CreatePlayWindow(g, bare, 20, 2, 24, 5, 1);

  // A black frame on black cannot be seen in the colours, so the glyphs have to be read as text.
  const ScreenCells screen = g.screen.Compose();
  EXPECT_EQ(ScreenText(screen, 2, 10, 14), "\u250C\u2500\u2500\u2500\u2510");
  EXPECT_EQ(ScreenText(screen, 3, 10, 14), "\u2502   \u2502");
  EXPECT_EQ(ScreenText(screen, 5, 10, 14), "\u2514\u2500\u2500\u2500\u2518");
  EXPECT_EQ(ScreenColours(screen, 10, 2, 14, 2)[0], "0000000000");
  EXPECT_EQ(ScreenText(screen, 2, 20, 24), "     ");
}

// The screen place follows from the cell: x = 21 + 2 * column and y = 21 - row, so column 3, row
// 11 is at 27, 10.
struct CellCase {
  int column, row, colour;
  uint8_t glyph1, glyph2;
  int screenX, screenY;
  const char* text;
  const char* attr;
};

TEST_F(PlayWindowFixture, DrawCellPutsTwoGlyphsOnGreyWithRowZeroAtTheBottom) {
  // The cells pile up on one board, so no case may sit directly to the right of an earlier one, or
  // the check of the left neighbour would meet a drawn cell.
  const CellCase cases[] = {
      {0, 0, 9, 0xDB, 0xDB, 21, 21, "\u2588\u2588", "7979"},
      {6, 0, 2, 0xDB, 0xDB, 33, 21, "\u2588\u2588", "7272"},
      {0, 14, 14, 0xDB, 0xDB, 21, 7, "\u2588\u2588", "7E7E"},
      {6, 14, 5, 0xDB, 0xDB, 33, 7, "\u2588\u2588", "7575"},
      {3, 11, 15, '.', '.', 27, 10, "..", "7F7F"},  // the landing mark
      {2, 4, 0, 0x5F, 0x5F, 25, 17, "__", "7070"},  // the wipe line
  };
  WindowId& board = g.windows.boardWindow;
  CreatePlayWindow(g, board, 74, 20, 75, 21, 0);
  PlaceWindow(g, board, kLeft, kTop, kRight, kBottom, 0);
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.column << "," << c.row);
    g.screen.UseWindow(paper);
    DrawCell(g, board, c.column, c.row, c.colour, c.glyph1, c.glyph2);
    const ScreenCells screen = g.screen.Compose();
    EXPECT_EQ(ScreenText(screen, c.screenY, c.screenX, c.screenX + 1), c.text);
    EXPECT_EQ(ScreenColours(screen, c.screenX, c.screenY, c.screenX + 1, c.screenY)[0], c.attr);
    // Its neighbours on the line stay as they were.
    EXPECT_EQ(ScreenColours(screen, c.screenX - 1, c.screenY, c.screenX - 1, c.screenY)[0],
              c.screenX == kLeft ? "F0" : "00");
    EXPECT_EQ(g.screen.CurrentWindow(), board);
  }
}

TEST_F(PlayWindowFixture, DrawCellOffTheBoardDrawsNothingAndKeepsTheCurrentWindow) {
  WindowId& board = g.windows.boardWindow;
  CreatePlayWindow(g, board, 74, 20, 75, 21, 0);
  PlaceWindow(g, board, kLeft, kTop, kRight, kBottom, 0);
  g.screen.UseWindow(paper);
  // Taken after the setup, so that only the DrawCell calls below could change it.
  const uint64_t version = g.screen.Version();

  // Columns run 0..6 and rows 0..14; these places lie one past an edge, and the last is past two.
  const int places[][2] = {{7, 0}, {0, 15}, {-1, 3}, {3, -1}, {7, 15}};
  for (const auto& place : places) DrawCell(g, board, place[0], place[1], 12, 0xDB, 0xDB);

  EXPECT_EQ(g.screen.Version(), version);
  EXPECT_EQ(g.screen.CurrentWindow(), paper);
}

TEST_F(PlayWindowFixture, PaintWindowClearsInTheLetterColour) {
  WindowId corner = 0;
  CreatePlayWindow(g, corner, 74, 20, 75, 21, 0);
  // Text put in first makes the blank line checked below proof that painting also clears.
  g.screen.PutText("ab");
  g.screen.UseWindow(paper);

  PaintWindow(g, corner, 'w');

  const ScreenCells screen = g.screen.Compose();
  EXPECT_EQ(ScreenColours(screen, 74, 20, 75, 21), (std::vector<std::string>{"7070", "7070"}));
  EXPECT_EQ(ScreenText(screen, 20, 74, 75), "  ");
  EXPECT_EQ(g.screen.CurrentWindow(), corner);
}

TEST_F(PlayWindowFixture, ShowAndHideMakeTheWindowCurrent) {
  WindowId reserve = 0;
  CreatePlayWindow(g, reserve, 67, 19, 68, 21, 0);
  // Opened after the reserve, so it lies on top until ShowPlayWindow brings the reserve forward.
  WindowId cover = g.screen.OpenWindow(60, 15, 79, 24, 0, 1);  // blue, over the reserve
  const auto reserveColours = [&] { return ScreenColours(g.screen.Compose(), 67, 19, 67, 19)[0]; };
  ASSERT_EQ(reserveColours(), "10");

  ShowPlayWindow(g, reserve);
  EXPECT_EQ(reserveColours(), "00");
  EXPECT_EQ(g.screen.CurrentWindow(), reserve);

  g.screen.UseWindow(cover);
  HidePlayWindow(g, reserve);
  EXPECT_EQ(reserveColours(), "10");
  EXPECT_EQ(g.screen.CurrentWindow(), reserve);

  // Blue over the reserve could also mean it was merely lowered; with the cover gone, a lowered
  // window would show 00.
  g.screen.HideWindow(cover);
  EXPECT_EQ(reserveColours(), "F0");  // still hidden: the paper shows
}

TEST_F(PlayWindowFixture, PlaceWindowMovesThenPauses) {
  WindowId carrier = 0;
  CreatePlayWindow(g, carrier, 74, 20, 75, 21, 0);
  DrawReserveCell(g, carrier, 6, 1, 1);
  g.screen.UseWindow(paper);

  PlaceWindow(g, carrier, 27, 7, 28, 9, 40);

  // Compared with the bare clock, so the test needs it to start at 0 and the calls before
  // PlaceWindow to take no time.
  EXPECT_EQ(m.NowMs(), 40);
  EXPECT_EQ(g.screen.CurrentWindow(), carrier);
  const ScreenCells screen = g.screen.Compose();
  // Grown to 2 x 3, its contents kept from the top-left; the parking place is white again.
  EXPECT_EQ(ScreenText(screen, 7, 27, 28), "\u2588\u2588");
  EXPECT_EQ(ScreenColours(screen, 27, 7, 28, 7)[0], "0E0E");
  for (int row = 8; row <= 9; ++row) {
    EXPECT_EQ(ScreenText(screen, row, 27, 28), "  ");
    EXPECT_EQ(BackgroundAt(screen, 27, row), 0);
    EXPECT_EQ(BackgroundAt(screen, 28, row), 0);
  }
  EXPECT_EQ(ScreenColours(screen, 74, 20, 75, 21), (std::vector<std::string>{"F0F0", "F0F0"}));

  // The size stays 2 x 3 and the pause is 0, so the clock stands still and the yellow cell travels
  // along.
  PlaceWindow(g, carrier, 67, 19, 68, 21, 0);
  EXPECT_EQ(m.NowMs(), 40);
  EXPECT_EQ(ScreenColours(g.screen.Compose(), 67, 19, 68, 19)[0], "0E0E");
}

TEST_F(PlayWindowFixture, DrawReserveCellWritesBlocksOnTheWindowsBlack) {
  WindowId reserve = 0;
  CreatePlayWindow(g, reserve, 67, 19, 68, 21, 0);
  // A piece cell k (0 = bottom) sits in row 3 - k.
  const int8_t codes[] = {1, 2, 3};
  for (int k = 0; k < 3; ++k) {
    g.screen.UseWindow(paper);
    DrawReserveCell(g, reserve, codes[k], 1, 3 - k);
    EXPECT_EQ(g.screen.CurrentWindow(), reserve);
  }
  const ScreenCells screen = g.screen.Compose();
  // Lines are listed from the top, so the last code drawn comes first.
  EXPECT_EQ(ScreenColours(screen, 67, 19, 68, 21),
            (std::vector<std::string>{"0B0B", "0202", "0909"}));
  for (int row = 19; row <= 21; ++row) {
    EXPECT_EQ(ScreenText(screen, row, 67, 68), "\u2588\u2588");
  }
}

}  // namespace
}  // namespace temiros
