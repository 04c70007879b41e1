/*
 * Checks how FindLines counts runs of three or more equal colours across, upward and along both
 * diagonals, and how it marks their cells. Each test writes a board as text, scans it once and
 * reads the mark planes back as text. Plane 0 collects the marks of all directions, planes 1 to 4
 * hold one direction each, and plane 5 is left clear. The scan also refreshes the columnEmpty
 * flags, so callers get count, marks and flags from one call.
 */
#include <gtest/gtest.h>

#include "board_text.h"
#include "field/board.h"
#include "field/lines.h"
#include "support/headless_machine.h"

namespace temiros {
namespace {

// Every field has a default, so a case names just what it expects and the other planes are taken
// to be unmarked. Designated initializers must follow the order of declaration, so moving a field
// means reordering the cases.
struct LineCase {
  const char* name = "";
  // Top row first, and only as many rows as needed: the last string is row 0, and SetBoard leaves
  // the rows above empty.
  std::vector<std::string> board = {};

  void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

  // Counts runs, not cells or groups of three: seven equal cells in a row are one line, while
  // GGGRGGG holds two.
  int16_t lines = 0;
  // Expected marks, the board's bottom rows like the board; empty means nothing marked.
  std::vector<std::string> anyLine = {}, horizontal = {}, vertical = {}, risingRight = {},
                           risingLeft = {};
};

class FindLinesTest : public testing::TestWithParam<LineCase> {};

// Compares all six planes for each board, so a run marked in the wrong direction fails even when
// the count is right.
TEST_P(FindLinesTest, CountsAndMarksEveryRun) {
  const LineCase& c = GetParam();
  HeadlessMachine m;
  Game g(m);
  SetBoard(g, c.board);

  // Has to come before the planes are read, since SetBoard changes only the board and not the
  // marks.
  EXPECT_EQ(FindLines(g), c.lines);
  // The union of the four directions. In the T shape, the middle cell of the top row belongs to
  // both lines: it adds to both runs but appears as one mark here, so five marked cells stand for
  // two lines of three.
  EXPECT_EQ(MarkRows(g, 0), FullRows(c.anyLine)) << "plane 0";
  EXPECT_EQ(MarkRows(g, 1), FullRows(c.horizontal)) << "plane 1";
  EXPECT_EQ(MarkRows(g, 2), FullRows(c.vertical)) << "plane 2";
  // Rising right means that column and row grow together, as from (0,12) over (1,13) to (2,14) in
  // RunsAtTheTop.
  EXPECT_EQ(MarkRows(g, 3), FullRows(c.risingRight)) << "plane 3";
  // Rising left means that the column falls as the row grows, as from (6,12) over (5,13) to
  // (4,14).
  EXPECT_EQ(MarkRows(g, 4), FullRows(c.risingLeft)) << "plane 4";
  // None of the four directions uses this plane, but the scan must still leave it without marks.
  EXPECT_EQ(MarkRows(g, 5), FullRows({})) << "plane 5";
}

// The boards cover separate, touching and crossing runs, runs of two that must not count, and
// diagonals that reach the edges and the top row. In RunsAtTheTop the cell (4,14) is part of two
// lines, so the three lines mark eight cells, not nine.
INSTANTIATE_TEST_SUITE_P(
    Boards, FindLinesTest,
    testing::Values(LineCase{.name = "SevenInARow",
                             .board = {"BBBBBBB"},
                             .lines = 1,
                             .anyLine = {"xxxxxxx"},
                             .horizontal = {"xxxxxxx"}},
                    LineCase{.name = "TwoRunsSplitByAnotherColour",
                             .board = {"GGGRGGG"},
                             .lines = 2,
                             .anyLine = {"xxx.xxx"},
                             .horizontal = {"xxx.xxx"}},
                    // Two lines, but one unbroken stretch of marks.
                    LineCase{.name = "TouchingRunsOfTwoColours",
                             .board = {"BBBRRR."},
                             .lines = 2,
                             .anyLine = {"xxxxxx."},
                             .horizontal = {"xxxxxx."}},
                    LineCase{.name = "LShape",
                             .board = {"C......",  //
                                       "C......",  //
                                       "CCC...."},
                             .lines = 2,
                             .anyLine = {"x......", "x......", "xxx...."},
                             .horizontal = {".......", ".......", "xxx...."},
                             .vertical = {"x......", "x......", "x......"}},
                    LineCase{.name = "TShape",
                             .board = {".MMM...",  //
                                       ".BMB...",  //
                                       ".GMG..."},
                             .lines = 2,
                             .anyLine = {".xxx...", "..x....", "..x...."},
                             .horizontal = {".xxx...", ".......", "......."},
                             .vertical = {"..x....", "..x....", "..x...."}},
                    // The upright arm is a run of four: one line, all four cells marked.
                    LineCase{.name = "Cross",
                             .board = {"..R....",  //
                                       ".RRR...",  //
                                       ".BRB...",  //
                                       ".GRG..."},
                             .lines = 2,
                             .anyLine = {"..x....", ".xxx...", "..x....", "..x...."},
                             .horizontal = {".......", ".xxx...", ".......", "......."},
                             .vertical = {"..x....", "..x....", "..x....", "..x...."}},
                    // BB across, GG upward, RR rising to the right, MM rising to the left.
                    LineCase{.name = "RunsOfTwoInEveryDirection",
                             .board = {".M.G.R.",  //
                                       "BBMGRC."},
                             .lines = 0},
                    LineCase{.name = "RisingDiagonalCornerToEdge",
                             .board = {"......Y",  //
                                       ".....Y.",  //
                                       "....Y..",  //
                                       "...Y...",  //
                                       "..Y....",  //
                                       ".Y.....",  //
                                       "Y......"},
                             .lines = 1,
                             .anyLine = {"......x", ".....x.", "....x..", "...x...", "..x....",
                                         ".x.....", "x......"},
                             .risingRight = {"......x", ".....x.", "....x..", "...x...", "..x....",
                                             ".x.....", "x......"}},
                    // Five cells: opened once, at the lowest cell, and walked out to column 0.
                    LineCase{.name = "RisingLeftToColumnZero",
                             .board = {"G......",  //
                                       ".G.....",  //
                                       "..G....",  //
                                       "...G...",  //
                                       "....G.."},
                             .lines = 1,
                             .anyLine = {"x......", ".x.....", "..x....", "...x...", "....x.."},
                             .risingLeft = {"x......", ".x.....", "..x....", "...x...", "....x.."}},
                    // Diagonals from row 12 are the highest that fit; the top row still holds a run
                    // across, sharing its end cell with the diagonal rising to the left.
                    LineCase{.name = "RunsAtTheTop",
                             .board = AtTop({"..C.RRR",  // row 14
                                             ".C...R.",  //
                                             "C.....R"}),
                             .lines = 3,
                             .anyLine = AtTop({"..x.xxx", ".x...x.", "x.....x"}),
                             .horizontal = AtTop({"....xxx"}),
                             .risingRight = AtTop({"..x....", ".x.....", "x......"}),
                             .risingLeft = AtTop({"....x..", ".....x.", "......x"})}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// All cells of an empty board hold the same value, so a scan that compared neighbours without
// skipping empty cells would find lines everywhere. The result must be zero, with nothing left
// over from an earlier scan.
TEST(FindLines, EmptyBoardClearsEveryPlaneAndRefreshesTheEmptyColumns) {
  HeadlessMachine m;
  Game g(m);
  SetBoard(g, {});
  // Leftovers of an earlier scan and count, and stale column flags.
  for (auto& plane : g.board.lineMarks) {
    // MarkRows shows any value other than zero as marked, so a cell that is not cleared appears as
    // an x.
    for (auto& column : plane) column.fill(2);
  }
  // Wrong on purpose for an empty board: each flag has to be turned to 1 by FindLines itself.
  g.board.columnEmpty.fill(0);

  EXPECT_EQ(FindLines(g), 0);
  // Includes plane 5, which the scan must clear although it puts no marks there.
  for (int plane = 0; plane < 6; ++plane) {
    EXPECT_EQ(MarkRows(g, plane), FullRows({})) << "plane " << plane;
  }
  for (int column = 0; column < kBoardColumns; ++column) {
    EXPECT_EQ(g.board.columnEmpty[column], 1) << "column " << column;
  }
}

// A vertical run that ends in row 14 has one more slot of memory above it. The walk must stop
// because of the row limit, not because the sentinel happens to be empty.
TEST(FindLines, WalkStopsAtTheTopRowWhateverTheSlotAboveHolds) {
  HeadlessMachine m;
  Game g(m);
  // Must come before the slot above is set, because SetBoard refills every slot of each column and
  // would erase it.
  SetBoard(g, AtTop({"...B...", "...B...", "...B..."}));
  // Even a slot above row 14 holding the run's colour must not extend the walk off the board.
  g.board.board[3][kBoardSlots - 1] = ColourOfBoardLetter('B');

  // The run in rows 12 to 14 is one line, whatever lies above it.
  EXPECT_EQ(FindLines(g), 1);
  // The only line is vertical, so the plane of all directions equals the vertical one.
  EXPECT_EQ(MarkRows(g, 2), MarkRows(g, 0));
  EXPECT_EQ(MarkRows(g, 2), AtTop({"...x...", "...x...", "...x..."}));
  // Each of the three rows holds a single piece, so nothing may be marked across.
  EXPECT_EQ(MarkRows(g, 1), FullRows({}));
}

}  // namespace
}  // namespace temiros
