#include "field/removal.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "field/lines.h"
#include "field_screen.h"

namespace temiros {
namespace {

// The board is shown, its lines are found and counted up with the given points per line.
struct RemovalGame : FieldGame {
  void Count(const std::vector<std::string>& rows, int16_t stepPoints) {
    ShowBoard(rows);
    ASSERT_GT(FindLines(g), 0);
    g.flow.stepPoints = stepPoints;
    CountLines(g, g.windows.boardWindow);
  }
};

// Each cell's counter in lines: '.' 0, otherwise the counter divided by stepPoints.
std::vector<std::string> CounterRows(const Game& g) {
  std::vector<std::string> rows;
  for (int row = kBoardRows - 1; row >= 0; --row) {
    std::string text;
    for (int column = 0; column < kBoardColumns; ++column) {
      const int counter = g.board.lineMarks[5][column][row];
      if (counter == 0) {
        text += '.';
      } else if (g.flow.stepPoints == 0) {
        text += '!';
      } else {
        text += static_cast<char>('0' + counter / g.flow.stepPoints);
      }
    }
    rows.push_back(text);
  }
  return rows;
}

struct CountCase {
  const char* name;
  std::vector<std::string> board;
  int16_t stepPoints;
  int16_t gameState;
  std::vector<std::string> lines;  // counters as multiples of stepPoints
  size_t clicks;
  int64_t ms;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountLinesTest : public testing::TestWithParam<CountCase>, protected RemovalGame {};

TEST_P(CountLinesTest, EveryCellCountsStepPointsPerLineWithAClickEach) {
  const CountCase& c = GetParam();
  ShowBoard(c.board);
  ASSERT_GT(FindLines(g), 0);
  g.flow.gameState = GameState{c.gameState};
  g.flow.stepPoints = c.stepPoints;
  g.points.removalPoints = 99;
  const int64_t start = m.NowMs();

  CountLines(g, g.windows.boardWindow);

  EXPECT_EQ(CounterRows(g), FullRows(c.lines));
  EXPECT_EQ(g.points.removalPoints, 0);
  const std::vector<Tone> clicks = TonesOf(m, 1000);
  EXPECT_EQ(clicks.size(), c.clicks);
  EXPECT_EQ(m.Tones().size(), c.clicks) << "nothing but clicks";
  for (const Tone& t : clicks) EXPECT_EQ(t.lengthMs, 1);
  EXPECT_EQ(m.NowMs() - start, c.ms);
  // Every marked cell has been walked in each of its directions.
  for (int d = 1; d <= 4; ++d) {
    for (int column = 0; column < kBoardColumns; ++column) {
      for (int row = 0; row < kBoardRows; ++row) EXPECT_NE(g.board.lineMarks[d][column][row], 1);
    }
  }
  // A counted cell shows its counter; with no points the cells are left as they were.
  const ScreenCells shown = Shown();
  for (int column = 0; column < kBoardColumns; ++column) {
    for (int row = 0; row < kBoardRows; ++row) {
      const int counter = g.board.lineMarks[5][column][row];
      const char expected = counter > 0 ? '#' : LetterOfColour(g.board.board[column][row]);
      EXPECT_EQ(CellOnScreen(shown, column, row), expected) << column << "," << row;
      if (counter > 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02d", counter);
        EXPECT_EQ(ScreenText(shown, kBoardTop + 14 - row, kBoardLeft + 2 * column,
                             kBoardLeft + 2 * column + 1),
                  digits);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CountLinesTest,
    testing::Values(
        CountCase{"NoPointsNoClicksNoPause", {"BBBG..."}, 0, 0, {"......."}, 0, 0},
        // 30 clicks of 1 unit on each cell, then 250 units, not 300.
        CountCase{
            "ThirtyPointsPauseAtMost250", {"YYYG..."}, 30, 0, {"111...."}, 90, 3 * (30 + 250)},
        // In the timed game the clicks are silent and the pause is a fifth.
        CountCase{"ThirtyPointsInTheTimedGame", {"YYYG..."}, 30, 1, {"111...."}, 0, 3 * 50},
        // The crossing cell is walked twice: six visits of 4 clicks and 40 units.
        CountCase{"CrossingLines",
                  {".B.....", "BBB....", "GBR...."},
                  4,
                  0,
                  {".1.....", "121....", ".1....."},
                  24,
                  6 * (4 + 40)},
        CountCase{"RunOfFourIsOneLine", {"MMMMG.."}, 2, 0, {"1111..."}, 8, 4 * (2 + 20)},
        CountCase{"DiagonalRisingLeft",
                  {"B......", "GB.....", "RGB....", "MCYB..."},
                  3,
                  0,
                  {"1......", ".1.....", "..1....", "...1..."},
                  12,
                  4 * (3 + 30)}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

struct ColourCase {
  const char* name;
  std::vector<std::string> board;
  std::string attrs;  // the counted bottom row on the screen, one pair per character
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class CountColoursTest : public testing::TestWithParam<ColourCase>, protected RemovalGame {};

TEST_P(CountColoursTest, AWalkKeepsTheColoursOfItsFirstCell) {
  const ColourCase& c = GetParam();
  Count(c.board, 3);
  EXPECT_EQ(ScreenColours(Shown(), kBoardLeft, kBoardTop + 14, kBoardLeft + 13, kBoardTop + 14)[0],
            c.attrs);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, CountColoursTest,
    testing::Values(
        // White digits on blue; the empty seventh cell keeps its grey.
        ColourCase{"WhiteOnBlue", {"BBBBBB."}, "9F9F9F9F9F9F9F9F9F9F9F9F7777"},
        // Yellow and light cyan take black digits.
        ColourCase{"BlackOnYellowAndCyan", {"YYY.CCC"}, "E0E0E0E0E0E07777B0B0B0B0B0B0"},
        // Two lines touching end to end are walked as one stretch, in the first line's colours.
        ColourCase{"TouchingLinesOneStretch", {"BBBRRR."}, "9F9F9F9F9F9F9F9F9F9F9F9F7777"}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

struct CountTextCase {
  int column;
  int count;
  const char* text;  // screen columns 21..36 of the board's bottom line and beyond
};

TEST(DrawCellCountTest, WritesTwoDigitsAndLetsAThirdSpillOrDrop) {
  const CountTextCase cases[] = {
      {2, 7, "    07        "},
      {2, 30, "    30        "},
      {2, 123, "    123       "},
      {6, 123, "            12"},  // the board window does not wrap
  };
  for (const CountTextCase& c : cases) {
    SCOPED_TRACE(c.count);
    FieldGame f;
    DrawCellCount(f.g, f.g.windows.boardWindow, c.column, 0, 12, 15, c.count);
    EXPECT_EQ(ScreenText(f.Shown(), kBoardTop + 14, kBoardLeft, kBoardLeft + 13), c.text);
    EXPECT_EQ(ForegroundAt(f.Shown(), kBoardLeft + 2 * c.column, kBoardTop + 14), 15);
    EXPECT_EQ(BackgroundAt(f.Shown(), kBoardLeft + 2 * c.column, kBoardTop + 14), 12);
  }
}

struct RemovalCase {
  const char* name;
  std::vector<std::string> before;
  int16_t stepPoints;
  std::vector<std::string> after;
  std::string emptied;  // columns whose label place turned white
  int16_t points;       // credited to the turn and the pass
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RemoveTest : public testing::TestWithParam<RemovalCase>, protected RemovalGame {};

TEST_P(RemoveTest, MarkedCellsGoAndTheCellsAboveFall) {
  const RemovalCase& c = GetParam();
  g.flow.gameState = GameState::kTimedGame;
  Count(c.before, c.stepPoints);
  g.points.turnPoints = 0;

  RemoveAndCollapse(g, g.windows.boardWindow);

  EXPECT_EQ(BoardRows(g), FullRows(c.after));
  EXPECT_EQ(ScreenBoardRows(Shown()), FullRows(c.after));
  EXPECT_TRUE(GravityHolds(g));
  EXPECT_EQ(g.points.turnPoints, c.points);
  EXPECT_EQ(g.points.removalPoints, c.points);
  EXPECT_TRUE(m.Tones().empty()) << "silent in the timed game";
  // The label strip under the board: white blanks under each emptied column, else its line.
  std::string emptied;
  for (int column = 0; column < kBoardColumns; ++column) {
    const std::string attrs =
        ScreenColours(Shown(), kBoardLeft + 2 * column, 22, kBoardLeft + 2 * column + 1, 22)[0];
    const std::string text =
        ScreenText(Shown(), 22, kBoardLeft + 2 * column, kBoardLeft + 2 * column + 1);
    if (attrs == "FFFF" && text == "  ") {
      emptied += '1';
    } else {
      EXPECT_EQ(text, "__") << "column " << column;
      emptied += '0';
    }
  }
  EXPECT_EQ(emptied, c.emptied);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RemoveTest,
    testing::Values(
        // With no points the cells are still removed.
        RemovalCase{"NoPointsStillRemoved", {"B......", "RRRG..."}, 0, {"B..G..."}, "0110000", 0},
        // The crossing cell is credited once, with its doubled counter: 4 x 4 + 8.
        RemovalCase{"CrossingCellCreditedOnce",
                    {".B.....", "BBB....", "GBR...."},
                    4,
                    {"G.R...."},
                    "0100000",
                    24},
        RemovalCase{"TwoStackedInOneColumn",
                    {"G......", "RRR....", "BBB...."},
                    2,
                    {"G......"},
                    "0110000",
                    12},
        RemovalCase{"DiagonalWithCellsAbove",
                    {"..Y....", ".GB....", "GBR....", "BRM...."},
                    5,
                    {"..Y....", ".GR....", "GRM...."},
                    "0000000",
                    15},
        RemovalCase{
            "WholeColumn", {"M......", "M......", "MG....."}, 16, {".G....."}, "1000000", 48},
        // Only the sentinel's empty value falls into row 14 of the full columns.
        RemovalCase{
            "RowFourteenOfFullColumns",
            {"YYY....", "GMB....", "BRC....", "GMB....", "BRC....", "GMB....", "BRC....", "GMB....",
             "BRC....", "GMB....", "BRC....", "GMB....", "BRC....", "GMB....", "BRC...."},
            1,
            {"GMB....", "BRC....", "GMB....", "BRC....", "GMB....", "BRC....", "GMB....", "BRC....",
             "GMB....", "BRC....", "GMB....", "BRC....", "GMB....", "BRC...."},
            "0000000",
            3}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

class RemovalTest : public testing::Test, protected RemovalGame {};

TEST_F(RemovalTest, TwoStackedCellsFlashAndFallOneAtATime) {
  g.flow.gameState = GameState::kNoPlay;
  Count({"G......", "RRR....", "BBB...."}, 0);
  FrameLog log(m);
  const int64_t start = m.NowMs();

  RemoveAndCollapse(g, g.windows.boardWindow);

  // Column 0, rows 0..2, on every screen shown: both cells black, then each flashes white and
  // the column falls one row.
  std::vector<std::string> column;
  for (const ScreenCells& s : log.screens) column.push_back(ColumnOnScreen(s, 0, 0, 2));
  EXPECT_EQ(Changes(column),
            (std::vector<std::string>{"WNG", "NNG", "NGG", "NG.", "WG.", "GG.", "G.."}));
  // Column 0: two flashes of 25 and falls over 3 and 2 rows of 15. Columns 1 and 2: two
  // flashes, falls over 2 and 1 rows, and the beep of the emptied column with 500 after it.
  EXPECT_EQ(m.NowMs() - start, (25 + 3 * 15 + 25 + 2 * 15) + 2 * (25 + 2 * 15 + 25 + 15 + 505));
  const std::vector<Tone> beeps = TonesOf(m, 500);
  ASSERT_EQ(beeps.size(), 2u);
  ASSERT_EQ(m.Tones().size(), 2u);
  for (const Tone& t : beeps) EXPECT_EQ(t.lengthMs, 5);
  EXPECT_EQ(beeps[1].startMs - beeps[0].startMs, 500 + 5 + 25 + 2 * 15 + 25 + 15);
}

TEST_F(RemovalTest, CreditingShowsTheSumsAndPausesPerPoint) {
  g.flow.gameState = GameState::kNoPlay;
  Count({".B.....", "BBB....", "GBR...."}, 4);
  const int64_t start = m.NowMs();

  RemoveAndCollapse(g, g.windows.boardWindow);

  // Column 0: 4; column 1: 4, 8, 4; column 2: 4 (bottom to top, left to right).
  EXPECT_EQ(g.points.minutePoints, 24);
  EXPECT_EQ(g.points.turnPoints, 24);
  EXPECT_EQ(ScreenText(Shown(), 17, 9, 13), "  +24");
  // Each credit pauses 15 units a point. Column 1 loses all three cells: three flashes and
  // falls over 3, 2 and 1 rows; columns 0 and 2 lose their second cell.
  const int64_t credits = 15 * 24;
  const int64_t flashesAndFalls = (25 + 15) + (25 + 3 * 15 + 25 + 2 * 15 + 25 + 15) + (25 + 15);
  EXPECT_EQ(m.NowMs() - start, credits + flashesAndFalls + 505);
}

}  // namespace
}  // namespace temiros
