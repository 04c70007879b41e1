/*
 * Checks the calls that write characters, bars, underlines and text into a box. Positions count
 * from 1 inside the box, while the screen readers count from 0. Many tests read cells to see text
 * and colours; where the cursor matters, they write a "Z" after the call, which lands wherever the
 * cursor was left. Tones and the clock show clicks, pauses and refused positions.
 */
#include "support/box_fixture.h"

namespace temiros {
namespace {

constexpr int kYellowBack = 14;

// A box on the top rows, cleared to yellow: inside position (c, r) is screen (c - 1, r - 1).
class BoxWritersTest : public BoxTest {
 protected:
  BoxWritersTest() { Open(0, 0, 20, 2); }
};

// Position (4, 2) is screen column 3 on row 1. A count of 0 still moves there, so "Z" lands in
// column 3; a count of -1 does not even move the cursor.
TEST_F(BoxWritersTest, RepeatCharWritesCountTimesAndZeroOnlyMovesTheCursor) {
  struct Case {
    int count;
    std::string row0, row1;  // screen columns 0..7 after a following "Z"
  };
  const Case cases[] = {
      {3, "        ", "   xxxZ "},
      {0, "        ", "   Z    "},
      {-1, "Z       ", "        "},  // nothing at all: the cursor stays at (1, 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Clearing also puts the cursor back at (1, 1), which the -1 case relies on.
    ClearBox(g, box);
    RepeatChar(g, box, 'x', c.count, 4, 2);
    g.screen.PutText("Z");
    EXPECT_EQ(Text(0, 0, 7), c.row0);
    EXPECT_EQ(Text(1, 0, 7), c.row1);
  }
  // A count of zero or less is no error and must not buzz.
  EXPECT_TRUE(m.Tones().empty());
}

// The bar covers columns n to total - 1. With n = 2 and total = 6 that is columns 2 to 5, screen
// columns 1 to 4, and the cursor ends on column 6. Values of n below 1 or above the total do
// nothing, not even set the colour.
TEST_F(BoxWritersTest, WriteBarTailFillsFromColumnNToTotal) {
  struct Case {
    int n;
    int barX1, barX2;  // screen columns of red cells on row 1, or -1
    int zX, zY;        // where a following "Z" lands
    // Background under the "Z": red, 4, shows that the call set the colour even when it wrote no
    // cell.
    int zBack;
  };
  const Case cases[] = {
      {2, 1, 4, 5, 1, 4},
      {1, 0, 4, 5, 1, 4},
      {6, -1, -1, 5, 1, 4},  // n = total: the cursor moves, nothing is written
      {0, -1, -1, 0, 0, kYellowBack},
      {7, -1, -1, 0, 0, kYellowBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ClearBoxTo(g, box, 'Y');
    WriteBarTail(g, box, 'R', c.n, 6, 2);
    g.screen.PutText("Z");
    const ScreenCells cells = Cells();
    EXPECT_EQ(ScreenText(cells, c.zY, c.zX, c.zX), "Z");
    EXPECT_EQ(BackgroundAt(cells, c.zX, c.zY), c.zBack);
    for (int x = 0; x < 8; ++x) {
      // The "Z" has its own background, checked above, and may stand just past the bar in red.
      if (x == c.zX && c.zY == 1) continue;
      const bool bar = c.barX1 >= 0 && x >= c.barX1 && x <= c.barX2;
      EXPECT_EQ(BackgroundAt(cells, x, 1), bar ? 4 : kYellowBack) << "column " << x;
    }
  }
}

TEST_F(BoxWritersTest, BarsAndUnderlinesHaveTheirColours) {
  // Three red cells from column 2 of the first row, so column 1 and column 5 stay yellow.
  WriteBar(g, box, 'R', 3, 2, 1);
  WriteUnderline(g, box, 4, 1, 2);
  EXPECT_EQ(ScreenColours(Cells(), 0, 0, 4, 0)[0], "E0404040E0");
  EXPECT_EQ(Text(1, 0, 4), "____ ");
  // Underline cells are white ink on light grey, 7F.
  EXPECT_EQ(ScreenColours(Cells(), 0, 1, 4, 1)[0], "7F7F7F7FE0");
}

TEST(BoxWriters, RepeatCharColouredClicksAfterEachCharacter) {
  struct Case {
    int click;
    int16_t gameState;
    size_t tones;
    int64_t ms;
  };
  // Three characters with a click of 2 ms take 6 ms. A click of 0 is silent, and so is any click
  // length when gameState is 1, as the last case shows.
  const Case cases[] = {{2, 0, 3, 6}, {0, 0, 0, 0}, {2, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click " << c.click << ", gameState " << c.gameState);
    HeadlessMachine m;
    Game g{m};
    TextBox box;
    OpenBox(g, box, 0, 0, 20, 2);
    ShowBox(g, box, 0);
    g.flow.gameState = GameState{c.gameState};
    RepeatCharColoured(g, box, '*', 3, 'W', 'R', 2, 1, c.click);
    const ScreenCells cells = g.screen.Compose();
    EXPECT_EQ(ScreenText(cells, 0, 0, 4), " *** ");
    EXPECT_EQ(ScreenColours(cells, 1, 0, 3, 0)[0], "4F4F4F");
    ASSERT_EQ(m.Tones().size(), c.tones);
    for (size_t i = 0; i < c.tones; ++i) {
      EXPECT_EQ(m.Tones()[i].hz, 1000);
      EXPECT_EQ(m.Tones()[i].lengthMs, c.click);
      // The clicks follow one another without a gap, at 0, 2 and 4 ms.
      EXPECT_EQ(m.Tones()[i].startMs, static_cast<int64_t>(i) * c.click);
    }
    EXPECT_EQ(m.NowMs(), c.ms);
  }
}

TEST_F(BoxWritersTest, RepeatCharColouredOffTheScreenOnlyMarks) {
  // Row 0 is refused before anything is written, so the one tone is the 25 Hz buzz and no 1000 Hz
  // click follows.
  RepeatCharColoured(g, box, '*', 3, 'W', 'R', 2, 0, 5);
  EXPECT_EQ(Text(0, 0, 4), "Er   ");
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].hz, 25);
}

// Each write changes just the colours it is given. "cd" keeps the white ink and takes red paper,
// 4F; "ef" keeps that red and takes green ink, 42; "gh" keeps both.
TEST_F(BoxWritersTest, WriteTextKeepsEachColourGivenAsEsc) {
  WriteText(g, box, "ab", 1, 1, 'W', 'B');
  WriteText(g, box, "cd", 3, 1, kKeepColour, 'R');
  WriteText(g, box, "ef", 5, 1, 'G', kKeepColour);
  WriteText(g, box, "gh", 7, 1, kKeepColour, kKeepColour);
  EXPECT_EQ(Text(0, 0, 7), "abcdefgh");
  EXPECT_EQ(ScreenColours(Cells(), 0, 0, 7, 0)[0], "1F1F4F4F42424242");
}

TEST_F(BoxWritersTest, WriteTextDoesNotCheckItsPosition) {
  // Column 0, which RepeatChar would refuse with a mark, is accepted here, and the letter lands in
  // the first column.
  WriteText(g, box, "q", 0, 2, 'W', 'B');
  EXPECT_EQ(Text(1, 0, 2), "q  ");
  EXPECT_TRUE(m.Tones().empty());
}

TEST_F(BoxWritersTest, WriteTextPacedPausesAfterAValidWriteOnly) {
  WriteTextPaced(g, box, "hello", 'W', 'B', 2, 2, 30);
  EXPECT_EQ(Text(1, 0, 6), " hello ");
  EXPECT_EQ(m.NowMs(), 30);
  EXPECT_TRUE(m.Tones().empty());

  ClearBox(g, box);
  // Column 79 is off the range, so the mark appears at the cursor, which ClearBox has just put at
  // the top left.
  WriteTextPaced(g, box, "hello", 'W', 'B', 79, 2, 30);
  EXPECT_EQ(Text(0, 0, 6), "Er     ");
  EXPECT_EQ(Text(1, 0, 20).find("hello"), std::string::npos);
  // The refused write adds the 500 ms of its buzz but not its own 30 ms pause.
  EXPECT_EQ(m.NowMs(), 30 + 500);
}

TEST_F(BoxWritersTest, LongTextIsCutAtTheRightEdge) {
  // Column 16 is screen column 15 and the box ends at 20, so six characters fit. The rest is
  // dropped, neither written outside the box nor carried to the next row.
  WriteText(g, box, "0123456789", 16, 1, 'W', 'B');
  EXPECT_EQ(Text(0, 15, 22), "012345  ");
  EXPECT_EQ(Text(1, 0, 3), "    ");
}

}  // namespace
}  // namespace temiros
