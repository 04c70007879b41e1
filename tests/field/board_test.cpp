/*
 * Checks the board both in memory and on the composed screen: the weight of its empty columns,
 * clearing it, and setting single cells. A cell is two characters wide and row 0 is at the bottom,
 * so column c, row r is drawn at x = 21 + 2c, y = 21 - r. The drawing tests share a fixture that
 * puts the board window in its place during play.
 */
#include <gtest/gtest.h>

#include "board_text.h"
#include "field/board.h"
#include "field/play_windows.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

// The board window where the game shows it: screen columns 21..34, rows 7..21.
constexpr int kLeft = 21, kTop = 7, kRight = 34, kBottom = 21;

// The member order matters: g is built on m, and board refers to the window id inside g, so an id
// stored there is seen through it.
struct BoardFixture : testing::Test {
  HeadlessMachine m;
  Game g{m};
  WindowId& board = g.windows.boardWindow;
  // Created on the parking place, too small for a frame, then moved into place.
  void SetUp() override {
    CreatePlayWindow(g, board, 74, 20, 75, 21, 0);
    PlaceWindow(g, board, kLeft, kTop, kRight, kBottom, 0);
  }
};

// Weights of 1, 2, 3, 4, 3, 2, 1 from left to right fit all cases: with columns 1, 4 and 6 empty
// the sum is 2 + 3 + 1 = 6.
struct WeightCase {
  const char* name;
  std::vector<std::string> board;
  int16_t weight;
  std::string flags;  // columnEmpty, column 0 first
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class EmptyColumnWeightTest : public testing::TestWithParam<WeightCase> {};

TEST_P(EmptyColumnWeightTest, SumsTheWeightsOfEmptyColumns) {
  const WeightCase& c = GetParam();
  HeadlessMachine m;
  Game g(m);
  SetBoard(g, c.board);
  g.board.columnEmpty.fill(9);  // stale flags are overwritten either way

  EXPECT_EQ(EmptyColumnWeight(g), c.weight);
  std::string flags;
  // A flag that was not rewritten would show up as a 9 in this string.
  for (int16_t flag : g.board.columnEmpty) flags += static_cast<char>('0' + flag);
  EXPECT_EQ(flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EmptyColumnWeightTest,
    testing::Values(WeightCase{"EmptyBoard", {}, 16, "1111111"},
                    WeightCase{"FullBottomRow", {"BGCRMYB"}, 0, "0000000"},
                    WeightCase{"OnlyTheMiddleEmpty", {"BGC.RMY"}, 4, "0001000"},
                    WeightCase{"OnlyTheOuterColumnsEmpty", {"..B....", ".GCRMY."}, 2, "1000001"},
                    WeightCase{
                        "TallAndShortColumns", {"...R...", "...R...", "B.GR.Y."}, 6, "0100101"}),
    [](const testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, ClearBoardEmptiesEverySlotAndPaintsTheWindowGrey) {
  for (auto& column : g.board.board) column.fill(12);
  g.screen.UseWindow(board);
  g.screen.PutText("xx");

  ClearBoard(g, board);

  for (int column = 0; column < kBoardColumns; ++column) {
    // Runs over the slots, not the rows, so the sentinel above the top row is checked too.
    for (int slot = 0; slot < kBoardSlots; ++slot) {
      EXPECT_EQ(g.board.board[column][slot], kEmptyCell) << column << "," << slot;
    }
  }
  const ScreenCells screen = g.screen.Compose();
  // Two hex digits per character, background first: 15 rows of 28 sevens.
  const std::vector<std::string> grey(kBottom - kTop + 1, std::string(2 * 14, '7'));
  EXPECT_EQ(ScreenColours(screen, kLeft, kTop, kRight, kBottom), grey);
  EXPECT_EQ(ScreenText(screen, kTop, kLeft, kRight), std::string(14, ' '));
}

// For cell (3,5) with code 4, the board stores colour 12, and the blocks at x 27 and 28, y 16 have
// attribute 7C.
struct SetCellCase {
  int column, row;
  int8_t code;
  int16_t stored;
  int screenX, screenY;
  const char* attr;  // of both characters
};

TEST_F(BoardFixture, SetCellStoresTheColourAndDrawsTwoBlocks) {
  const SetCellCase cases[] = {
      {0, 0, 1, 9, 21, 21, "7979"},    // bottom left, light blue
      {6, 14, 6, 14, 33, 7, "7E7E"},   // top right, yellow
      {3, 5, 4, 12, 27, 16, "7C7C"},   // light red
      {3, 5, 'N', 0, 27, 16, "7070"},  // a removed cell turns black
  };
  ClearBoard(g, board);
  for (const SetCellCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "cell " << c.column << "," << c.row << " code " << int{c.code});
    SetCell(g, board, c.column, c.row, c.code);
    EXPECT_EQ(g.board.board[c.column][c.row], c.stored);
    const ScreenCells screen = g.screen.Compose();
    EXPECT_EQ(ScreenText(screen, c.screenY, c.screenX, c.screenX + 1), "\u2588\u2588");
    EXPECT_EQ(ScreenColours(screen, c.screenX, c.screenY, c.screenX + 1, c.screenY)[0], c.attr);
  }
}

TEST_F(BoardFixture, SetCellOffTheBoardDoesNothingAtAll) {
  ClearBoard(g, board);
  // Makes another window current, so that a switch to the board window would be noticed at the
  // end.
  WindowId other = g.screen.OpenWindow(0, 0, 9, 0, 15, 0);
  const auto before = g.board.board;
  // Taken after the window is opened; an unchanged version then means that SetCell did not touch
  // the screen.
  const uint64_t version = g.screen.Version();

  // Row 15 exists in memory as the sentinel slot, so writing there would stay inside the array,
  // yet it must be refused like the others.
  const int places[][2] = {{7, 0}, {-1, 0}, {0, 15}, {0, -1}, {7, 15}};
  for (const auto& place : places) SetCell(g, board, place[0], place[1], 1);

  EXPECT_EQ(g.board.board, before);  // the sentinel row 15 included
  EXPECT_EQ(g.screen.Version(), version);
  EXPECT_EQ(g.screen.CurrentWindow(), other);
}

}  // namespace
}  // namespace temiros
