/*
 * Checks how box calls treat positions and rectangles outside the allowed range. A refused point
 * writes "Er" and a reversed rectangle "Err" at the cursor, each with a buzz that moves the
 * machine's clock on by 500 ms. The tests therefore read three things after a call: the screen,
 * the list of tones and the clock.
 */
#include "services/pacing.h"
#include "support/box_fixture.h"

namespace temiros {
namespace {

// Attributes are background * 16 + foreground, so this is 20.
constexpr int kMarkEr = 1 * 16 + 4;   // red on blue
constexpr int kMarkErr = 4 * 16 + 1;  // blue on red

using BoxChecksTest = BoxTest;

// A buzz of 25 Hz for 500 ms, exactly `count` times.
void ExpectBuzzes(const HeadlessMachine& m, size_t count) {
  // An ASSERT in a helper leaves only the helper; the calling test goes on.
  ASSERT_EQ(m.Tones().size(), count);
  for (const Tone& t : m.Tones()) {
    EXPECT_EQ(t.hz, 25);
    EXPECT_EQ(t.lengthMs, 500);
  }
}

// The cases pin both ends of the range: x from 1 to 78 and y from 1 to 24 are accepted, while 0,
// 79 and 25 are refused.
TEST_F(BoxChecksTest, PointOffTheUsableScreenIsMarkedAndNotWritten) {
  struct Case {
    int x, y;
    bool valid;
  };
  const Case cases[] = {{1, 1, true},   {78, 24, true}, {0, 5, false},
                        {79, 5, false}, {5, 0, false},  {5, 25, false}};
  for (const Case c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
    // These hide the fixture's own machine, game and box, so each case starts with no tones and
    // the clock at 0.
    HeadlessMachine m;
    Game g{m};
    TextBox box;
    // A full-screen box, so every position but the checked ones would be reachable.
    OpenBox(g, box, 0, 0, 79, 24);
    ShowBox(g, box, 0);
    ClearBoxTo(g, box, 'Y');
    RepeatChar(g, box, 'X', 1, c.x, c.y);

    const ScreenCells cells = g.screen.Compose();
    if (c.valid) {
      EXPECT_EQ(ScreenText(cells, c.y - 1, c.x - 1, c.x - 1), "X");
      EXPECT_TRUE(m.Tones().empty());
      EXPECT_EQ(m.NowMs(), 0);
    } else {
      // The mark goes where the cursor stood: the top-left cell of the cleared box.
      EXPECT_EQ(ScreenText(cells, 0, 0, 1), "Er");
      EXPECT_EQ(BackgroundAt(cells, 0, 0) * 16 + ForegroundAt(cells, 0, 0), kMarkEr);
      // The whole screen is searched, so a character written at a clamped or wrapped position
      // would be found too.
      for (const std::string& line : ScreenLines(cells))
        EXPECT_EQ(line.find('X'), std::string::npos);
      ExpectBuzzes(m, 1);
      EXPECT_EQ(m.NowMs(), 500);
    }
  }
}

TEST_F(BoxChecksTest, MarkLeavesItsColoursSet) {
  Open(0, 0, 20, 3);
  RepeatChar(g, box, 'X', 2, 0, 1);
  // No colours are passed here, so the text shows the ones the mark left behind.
  g.screen.PutText("ab");
  EXPECT_EQ(Text(0, 0, 3), "Erab");
  EXPECT_EQ(Attr(2, 0), kMarkEr);
  EXPECT_EQ(Attr(3, 0), kMarkEr);
}

TEST_F(BoxChecksTest, ReversedRectangleIsMarkedAndTheBoxStays) {
  Open(10, 5, 14, 7);
  const int64_t start = m.NowMs();
  // The right column 20 lies left of the left column 30, which makes the rectangle reversed.
  MoveBox(g, box, 30, 5, 20, 7, 100);
  EXPECT_EQ(Text(5, 10, 12), "Err");
  EXPECT_EQ(Attr(10, 5), kMarkErr);
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{10, 5, 14, 7})) << "the box must not move";
  ExpectBuzzes(m, 1);
  EXPECT_EQ(m.NowMs() - start, 500) << "no pause after a refused move";
  // Bottom 8 above top 9 is reversed; equal edges, a box of one cell, are allowed.
  EXPECT_FALSE(CheckBoxRect(g, box, 5, 9, 6, 8));
  EXPECT_TRUE(CheckBoxRect(g, box, 5, 8, 5, 8));
}

TEST_F(BoxChecksTest, CornerOffTheScreenMovesAllTheSame) {
  Open(10, 5, 14, 7);
  const int64_t start = m.NowMs();
  // Column 0 earns a mark but does not stop the move, so the clock gains 500 ms for the buzz and
  // 100 ms for the pause.
  MoveBox(g, box, 0, 3, 4, 5, 100);
  ExpectBuzzes(m, 1);
  EXPECT_EQ(m.NowMs() - start, 600);
  // The box moved with the mark written before the move.
  EXPECT_EQ(Text(3, 0, 1), "Er");
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{0, 3, 4, 5}));
  EXPECT_EQ(Text(5, 10, 14), "     ");
  // The cells the box left go back to attribute 0.
  EXPECT_EQ(Attr(10, 5), 0);
}

TEST_F(BoxChecksTest, BothCornersOffAndReversedGivesEveryMark) {
  Open(10, 5, 30, 7);
  // Each corner is checked by itself and the order of the edges after that: "Er", "Er", "Err",
  // with three buzzes.
  EXPECT_FALSE(CheckBoxRect(g, box, 79, 0, 0, 25));
  EXPECT_EQ(Text(5, 10, 16), "ErErErr");
  ExpectBuzzes(m, 3);
}

TEST_F(BoxChecksTest, MoveBoxRowsSpansTheBannerColumnsFromRowOne) {
  Open(10, 5, 14, 7);
  // Passing 0 as the top gives row 1 and no mark; the 40 is the pause in milliseconds.
  MoveBoxRows(g, box, 0, 2, 40);
  ClearBoxTo(g, box, 'Y');
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{1, 1, 78, 2}));
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(m.NowMs(), 40);
}

}  // namespace
}  // namespace temiros
