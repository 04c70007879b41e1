#include <vector>

#include "support/panel_fixture.h"

namespace temiros {
namespace {

class BigDigitsTest : public PanelTest {
 protected:
  BigDigitsTest() {
    // The seconds panel where the clock has it, shown, with ASCII ink and paper that read well.
    MovePanel(g, g.windows.bigRightWindow, 51, 7, 72, 15, 0);
    ShowPanel(g, g.windows.bigRightWindow, 0);
    g.panel = {'#', '.', 'W', 'N'};
  }
};

struct Picture {
  int value;
  int format;
  std::vector<std::string> rows;  // screen rows 8..14, columns 53..70
};

TEST_F(BigDigitsTest, NumbersAreDrawnFromTheFontTenColumnsApart) {
  const Picture cases[] = {
      {7,
       kFormatTwoDigits,
       {"..####..  ######..", "##....##  ......##", "##....##  ......##", "##....##  ....##..",
        "##....##  ..##....", "##....##  ##......", "..####..  ##......"}},
      // 2 and 5 hold the half-filled codes: paper-ink at the top left of 2, ink-paper at the
      // top right of 5.
      {25,
       kFormatPlain,
       {".#####..  ..#####.", "......##  ##......", "......##  ##......", "..####..  ..####..",
        "##......  ......##", "##......  ......##", "..######  ######.."}},
  };
  for (const Picture& c : cases) {
    SCOPED_TRACE(c.value);
    ClearPanelTo(g, g.windows.bigRightWindow, 'N');
    DrawBigNumber(g, g.windows.bigRightWindow, c.value, c.format, 0);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(Text(8 + r, 53, 70), c.rows[r]) << "row " << 8 + r;
    EXPECT_EQ(ScreenColours(Cells(), 53, 8, 60, 8)[0], "0F0F0F0F0F0F0F0F");
    // Outside the digits nothing is written.
    EXPECT_EQ(Text(7, 51, 72), std::string(22, ' '));
    EXPECT_EQ(Text(15, 51, 72), std::string(22, ' '));
    EXPECT_EQ(Text(10, 51, 52), "  ");
    EXPECT_EQ(Text(10, 71, 72), "  ");
  }
}

TEST_F(BigDigitsTest, FormatsPadWithBigZeros) {
  // The left panel as wide as the final score, with the clock's bright style.
  MovePanel(g, g.windows.bigLeftWindow, 31, 7, 72, 15, 0);
  ShowPanel(g, g.windows.bigLeftWindow, 0);
  g.panel = {kFullBlock, ' ', 'W', 'N'};
  struct Case {
    int value;
    int format;
    const char* shown;
  };
  const Case cases[] = {
      {7, kFormatPlain, "7??? b???"},        {7, kFormatTwoDigits, "07?? bb??"},
      {7, kFormatThreeDigits, "007? bbb?"},  {7, kFormatFourDigits, "0007 bbbb"},
      {42, kFormatThreeDigits, "042? bbb?"}, {9999, kFormatTwoDigits, "9999 bbbb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ClearPanelTo(g, g.windows.bigLeftWindow, 'N');
    const int64_t before = m.NowMs();
    DrawBigNumber(g, g.windows.bigLeftWindow, c.value, c.format, 250);
    EXPECT_EQ(ReadBigDigits(Cells(), 33, 8, 4), c.shown);
    EXPECT_EQ(m.NowMs() - before, 250);  // one pause after the whole number
  }
}

TEST_F(BigDigitsTest, ClearDigitAreaLeavesTheCornersAndDropsWhatPassesTheEdge) {
  g.panel = {'#', '.', 'w', 'n'};
  struct Case {
    int right;  // right column of the panel (from column 51)
    std::string edgeRow;
    std::string fullRow;
  };
  const Case cases[] = {
      // Two digits fill a 22-column panel exactly.
      {72, "  " + std::string(18, '.') + "  ", std::string(22, '.')},
      // On a narrower panel the rest of each row is dropped, nothing wraps or scrolls.
      {65, "  " + std::string(13, '.'), std::string(15, '.')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    MovePanel(g, g.windows.bigRightWindow, 51, 7, c.right, 15, 0);
    ClearPanelTo(g, g.windows.bigRightWindow, 'N');
    ClearDigitArea(g, g.windows.bigRightWindow, 2, 0);
    EXPECT_EQ(Text(7, 51, c.right), c.edgeRow);
    for (int row = 8; row <= 14; ++row) {
      EXPECT_EQ(Text(row, 51, c.right), c.fullRow) << "row " << row;
      EXPECT_EQ(ScreenColours(Cells(), 51, row, c.right, row)[0], Repeat("87", c.right - 50));
    }
    EXPECT_EQ(Text(15, 51, c.right), c.edgeRow);
  }
}

TEST_F(BigDigitsTest, ADigitWithoutAGlyphWritesErrAndSkipsItsPause) {
  g.panel = {kFullBlock, ' ', 'W', 'N'};
  const WindowId panel = g.windows.bigRightWindow;
  // A minus sign has no glyph; the digit after it is drawn as usual.
  DrawBigNumber(g, panel, -5, kFormatPlain, 0);
  EXPECT_EQ(Text(8, 53, 55), "ERR");
  EXPECT_EQ(Text(8, 56, 60), "     ");
  EXPECT_EQ(ReadBigDigit(Cells(), 63, 8), "5b");

  int64_t before = m.NowMs();
  DrawBigDigit(g, panel, 10, 0, 400);
  EXPECT_EQ(m.NowMs(), before);
  before = m.NowMs();
  DrawBigDigit(g, panel, 3, 0, 400);
  EXPECT_EQ(m.NowMs() - before, 400);
  EXPECT_EQ(ReadBigDigit(Cells(), 53, 8), "3b");
}

}  // namespace
}  // namespace temiros
