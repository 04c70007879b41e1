#include "field/piece.h"

#include <gtest/gtest.h>

#include "field_screen.h"

namespace temiros {
namespace {

using Codes = std::array<uint8_t, 3>;
constexpr Codes kBGC = {1, 2, 3};  // light blue, green, light cyan; bottom cell first
constexpr int kNoMark = 11;
constexpr int kReserveX = 67, kReserveY = 19;

std::string Letters(const Codes& codes) {
  std::string text;
  for (uint8_t code : codes) text += LetterOfCode(code);
  return text;
}

// The 15 rows of a board with the piece hovering on rows 12..14 of a column and the landing
// mark (':') at markRow, unless markRow is 11.
std::vector<std::string> WithPiece(const std::vector<std::string>& bottomRows, const Codes& codes,
                                   int column, int markRow) {
  std::vector<std::string> rows = FullRows(bottomRows);
  for (int k = 0; k < 3; ++k) rows[14 - (12 + k)][column] = LetterOfCode(codes[k]);
  if (markRow < kNoMark) rows[14 - markRow][column] = ':';
  return rows;
}

// The reserve place on the screen, bottom cell first: blocks on the black reserve window.
std::string ReserveOnScreen(const ScreenCells& s) {
  std::string text;
  for (int k = 0; k < 3; ++k) {
    const Cell& c = s[(kReserveY + 2 - k) * kScreenColumns + kReserveX];
    text += (c.ch == kFullBlockGlyph && (c.attr >> 4) == 0) ? LetterOfColour(c.attr & 0x0F) : '?';
  }
  return text;
}

// A piece hovering over a column with its landing mark shown, as after any move.
void Hover(Game& g, const Codes& codes, int column) {
  g.piece.pieceCodes = codes;
  g.piece.pieceColumn = static_cast<int16_t>(column);
  g.piece.pieceRow = 12;
  DrawPiece(g, g.windows.boardWindow, column, 12, false, 0);
  ShowLandingMark(g, g.windows.boardWindow);
}

class PieceTest : public testing::Test, protected FieldGame {
 protected:
  int16_t Move(int kind) {
    g.keys.moveKind = MoveKind{static_cast<int16_t>(kind)};
    return MovePiece(g, g.windows.boardWindow);
  }
  // A turn of the timed game up to the hovering piece.
  void StartTurn() {
    ASSERT_EQ(PrepareTurn(g), 1);
    EnterPiece(g);
  }
};

// Column 2 is 12 cells high (rows 0..11), column 4 is 13 high (rows 0..12).
const std::vector<std::string> kStacks = {
    "....R..",  // row 12
    "..M.Y..", "..G.R..", "..M.Y..", "..G.R..", "..M.Y..", "..G.R..",
    "..M.Y..", "..G.R..", "..M.Y..", "..G.R..", "..M.Y..", "..G.R..",  // row 0
};

struct ShiftCase {
  const char* name;
  int from;
  int moveKind;  // 2 left, 3 right
  int to;
  bool refused;
  int markRow;  // landing mark in the piece's column afterwards; 11 none
  int64_t ms;   // outside the timed game: 3 cells of 5, the mark 50, the buzz 100
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftTest : public testing::TestWithParam<ShiftCase>, protected FieldGame {};

TEST_P(ShiftTest, MovesIntoAFreeNeighbourAndRefusesWallsAndHighStacks) {
  const ShiftCase& c = GetParam();
  ShowBoard(kStacks);
  Hover(g, kBGC, c.from);
  FrameLog log(m);
  const int64_t start = m.NowMs();

  g.keys.moveKind = MoveKind{static_cast<int16_t>(c.moveKind)};
  EXPECT_NE(MovePiece(g, g.windows.boardWindow), 0);

  EXPECT_EQ(g.piece.pieceColumn, c.to);
  EXPECT_EQ(g.piece.landingRow, c.markRow);
  EXPECT_EQ(BoardRows(g), FullRows(kStacks)) << "a move stores nothing";
  const ScreenCells shown = Shown();
  EXPECT_EQ(ScreenBoardRows(shown), WithPiece(kStacks, kBGC, c.to, c.markRow));
  if (c.refused) {
    ASSERT_EQ(m.Tones().size(), 1u);
    EXPECT_EQ(m.Tones()[0].hz, 25);
    EXPECT_EQ(m.Tones()[0].lengthMs, 100);
  } else {
    EXPECT_TRUE(m.Tones().empty());
  }
  EXPECT_EQ(m.NowMs() - start, c.ms);
  if (c.markRow < kNoMark) {
    // The mark flashes white, then stays black on the grey cell.
    bool flashed = false;
    for (const ScreenCells& s : log.screens) {
      flashed |= CellOnScreen(s, c.to, c.markRow) == ':' && CellAttr(s, c.to, c.markRow) == 0x7F;
    }
    EXPECT_TRUE(flashed);
    EXPECT_EQ(CellAttr(shown, c.to, c.markRow), 0x70);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ShiftTest,
    testing::Values(ShiftCase{"LeftOntoTwelveHigh", 3, 2, 2, false, kNoMark, 15},
                    ShiftCase{"RightOntoThirteenHigh", 3, 3, 3, true, 0, 165},
                    ShiftCase{"LeftIntoTheWall", 0, 2, 0, true, 0, 165},
                    ShiftCase{"RightIntoTheWall", 6, 3, 6, true, 0, 165},
                    ShiftCase{"RightIntoAnEmptyColumn", 5, 3, 6, false, 0, 65},
                    ShiftCase{"LeftIntoAnEmptyColumn", 1, 2, 0, false, 0, 65}),
    [](const testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, ThreeRotationsBringTheColoursBack) {
  Hover(g, kBGC, 3);
  for (const std::string expected : {"GCB", "CBG", "BGC"}) {
    SCOPED_TRACE(expected);
    const int64_t start = m.NowMs();
    EXPECT_NE(Move(1), 0);
    EXPECT_EQ(Letters(g.piece.pieceCodes), expected);
    EXPECT_EQ(ColumnOnScreen(Shown(), 3, 12, 14), expected);
    EXPECT_EQ(CellOnScreen(Shown(), 3, 0), ':');
    EXPECT_EQ(m.NowMs() - start, 15 + 50);
  }
}

struct DropCase {
  const char* name;
  std::vector<std::string> board;
  int landRow;
  std::vector<std::string> after;
  int16_t landingWeight;
  int64_t ms;  // outside the timed game
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropTest : public testing::TestWithParam<DropCase>, protected FieldGame {};

TEST_P(DropTest, ThePieceLandsOnTopOfItsColumn) {
  const DropCase& c = GetParam();
  ShowBoard(c.board);
  Hover(g, kBGC, 3);
  const int64_t start = m.NowMs();

  g.keys.moveKind = MoveKind::kDrop;
  EXPECT_EQ(MovePiece(g, g.windows.boardWindow), 0);

  EXPECT_EQ(g.piece.pieceRow, c.landRow);
  EXPECT_EQ(BoardRows(g), FullRows(c.after));
  EXPECT_EQ(ScreenBoardRows(Shown()), FullRows(c.after));
  EXPECT_TRUE(GravityHolds(g));
  EXPECT_EQ(g.flow.landingWeight, c.landingWeight);
  EXPECT_EQ(m.NowMs() - start, c.ms);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    testing::Values(
        // 12 fall steps of 3 cells of 5 and a pause of row + 5, then 3 landing cells of 5.
        DropCase{"IntoAnEmptyColumn",
                 {"BG...RC"},
                 0,
                 {"...C...", "...G...", "BG.B.RC"},
                 6,
                 12 * 15 + (16 + 15 + 14 + 13 + 12 + 11 + 10 + 9 + 8 + 7 + 6 + 5) + 15},
        // Rows 0..10 full: no landing mark; one step down to row 11.
        DropCase{"OntoElevenHigh",
                 {"...M...", "...Y...", "...M...", "...Y...", "...M...", "...Y...", "...M...",
                  "...Y...", "...M...", "...Y...", "...M..."},
                 11,
                 {"...C...", "...G...", "...B...", "...M...", "...Y...", "...M...", "...Y...",
                  "...M...", "...Y...", "...M...", "...Y...", "...M...", "...Y...", "...M..."},
                 12,
                 15 + 16 + 15},
        // Rows 0..11 full: the piece lands where it hovers.
        DropCase{
            "OntoTwelveHigh",
            {"...Y...", "...M...", "...Y...", "...M...", "...Y...", "...M...", "...Y...", "...M...",
             "...Y...", "...M...", "...Y...", "...M..."},
            12,
            {"...C...", "...G...", "...B...", "...Y...", "...M...", "...Y...", "...M...", "...Y...",
             "...M...", "...Y...", "...M...", "...Y...", "...M...", "...Y...", "...M..."},
            12,
            15}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, NoLandingMarkOverAStackOfElevenOrMore) {
  for (int height : {11, 12}) {
    SCOPED_TRACE(height);
    std::vector<std::string> rows(height, "...R...");
    for (int i = 0; i < height; i += 2) rows[i] = "...G...";
    ShowBoard(rows);
    const int64_t start = m.NowMs();
    Hover(g, kBGC, 3);
    EXPECT_EQ(g.piece.landingRow, kNoMark);
    EXPECT_EQ(m.NowMs() - start, 0) << "no mark, no pause";
    for (const std::string& row : ScreenBoardRows(Shown())) {
      EXPECT_EQ(row.find(':'), std::string::npos) << row;
    }
  }
}

TEST_F(PieceTest, TheFallSpeedsUpFromSixteenToFiveUnits) {
  ShowBoard({"BG...RC"});
  Hover(g, kBGC, 3);
  FrameLog log(m);
  const int64_t start = m.NowMs();

  EXPECT_EQ(Move(4), 0);

  // Each step draws the three cells with 5 units after each, empties the cell left above and
  // pauses row + 5; the landing stores the cells with 5 units after each.
  std::vector<int64_t> expected;
  for (int row = 11; row >= 0; --row) expected.insert(expected.end(), {5, 5, 5, row + 5});
  expected.insert(expected.end(), {5, 5, 5});
  ASSERT_FALSE(log.times.empty());
  EXPECT_EQ(log.times.front(), start);
  EXPECT_EQ(log.Gaps(m.NowMs()), expected);
  // During each step's pause the piece stands on rows row..row + 2 and nothing else shows.
  ASSERT_EQ(log.screens.size(), expected.size());
  for (int step = 0; step < 12; ++step) {
    const int row = 11 - step;
    const std::string column = std::string(row, '.') + "BGC" + std::string(12 - row, '.');
    EXPECT_EQ(ColumnOnScreen(log.screens[4 * step + 3], 3, 0, 14), column) << "row " << row;
  }
  EXPECT_EQ(g.flow.landingWeight, 3 + 3) << "columns 2 and 4 are left empty";
}

TEST_F(PieceTest, EnterPieceSlidesThePieceInBelowTheSwatch) {
  g.flow.gameState = GameState::kTimedGame;
  ASSERT_EQ(PrepareTurn(g), 1);  // the piece 1, 2, 3 and the next piece 4, 5, 6
  FrameLog log(m);
  const int64_t start = m.NowMs();

  EnterPiece(g);

  // The swatch above the middle column, and the top three rows of the middle column.
  auto look = [](const ScreenCells& s) {
    const int swatch = s[5 * kScreenColumns + kBoardLeft + 6].attr >> 4;
    return std::string(1, LetterOfColour(swatch)) + ":" + ColumnOnScreen(s, 3, 12, 14);
  };
  std::vector<std::string> looks;
  for (const ScreenCells& s : log.screens) looks.push_back(look(s));
  looks.push_back(look(Shown()));
  EXPECT_EQ(Changes(looks),
            (std::vector<std::string>{"B:...", "B:..B", "G:..B", "G:.BB", "G:.BG", "C:.BG", "C:BBG",
                                      "C:BGG", "C:BGC", "R:BGC"}));
  // In the timed game: the mark 10, three swatches of 10 and six cells of 10.
  EXPECT_EQ(m.NowMs() - start, 10 + 3 * 10 + 6 * 10);
  EXPECT_EQ(g.flow.entryWeight, 16);
  EXPECT_EQ(g.piece.pieceColumn, 3);
  EXPECT_EQ(g.piece.pieceRow, 12);
  EXPECT_EQ(CellOnScreen(Shown(), 3, 0), ':');
  EXPECT_TRUE(m.Tones().empty());
}

TEST_F(PieceTest, InTheLastBlowEnterPieceOnlyShowsTheMarkOfARecalledPiece) {
  const std::vector<std::string> board = {"BG...RC"};
  for (ReserveState reserveState : {ReserveState::kEmpty, ReserveState::kRecalled}) {
    SCOPED_TRACE(static_cast<int>(reserveState));
    ShowBoard(board);
    Hover(g, kBGC, 5);  // the piece the end of time interrupted
    g.flow.gameState = GameState::kNoPlay;
    if (reserveState == ReserveState::kRecalled) {
      // The time-over sequence brings the reserve piece 4, 5, 6 over the middle column.
      g.piece.reserveState = ReserveState::kHolding;
      g.piece.reserveCodes = {4, 5, 6};
      WhitenPiece(g);
      ErasePiece(g);
      RecallReserve(g, 0);
      ASSERT_EQ(g.piece.reserveState, ReserveState::kRecalled);
    }
    const ScreenCells before = Shown();
    const Codes codes = g.piece.pieceCodes;
    const int64_t start = m.NowMs();

    EnterPiece(g);

    EXPECT_EQ(g.flow.entryWeight, 3 + 4 + 3);
    EXPECT_EQ(g.piece.pieceCodes, codes);
    const ScreenCells after = Shown();
    if (reserveState == ReserveState::kEmpty) {
      EXPECT_EQ(g.piece.pieceColumn, 5) << "the interrupted piece is played where it is";
      EXPECT_EQ(m.NowMs() - start, 0);
      EXPECT_EQ(ScreenLines(after), ScreenLines(before));
    } else {
      EXPECT_EQ(g.piece.pieceColumn, 3);
      EXPECT_EQ(g.piece.pieceRow, 12);
      EXPECT_EQ(m.NowMs() - start, 50) << "the mark only, no slide";
      EXPECT_EQ(ScreenBoardRows(after), WithPiece(board, {4, 5, 6}, 3, 0));
      EXPECT_EQ(ScreenColours(after, 27, 5, 28, 5), ScreenColours(before, 27, 5, 28, 5))
          << "the swatch stays";
    }
  }
}

TEST_F(PieceTest, TheFirstEnterParksThePieceInTheReserve) {
  g.flow.gameState = GameState::kTimedGame;
  StartTurn();
  // Until the first exchange the black carrier window covers the parking place.
  EXPECT_EQ(ScreenColours(Shown(), 74, 20, 75, 21), (std::vector<std::string>{"0000", "0000"}));
  const int64_t start = m.NowMs();

  EXPECT_EQ(SwapWithReserve(g, 50), 0);

  EXPECT_EQ(g.piece.reserveState, ReserveState::kHolding);
  EXPECT_EQ(Letters(g.piece.reserveCodes), "BGC");
  EXPECT_EQ(g.results.reserveUses, 1);
  const ScreenCells shown = Shown();
  EXPECT_EQ(ReserveOnScreen(shown), "BGC");
  EXPECT_EQ(ColumnOnScreen(shown, 3, 12, 14), "...");
  EXPECT_EQ(BoardRows(g), FullRows({})) << "nothing stored";
  // Both black windows have left: the light grey corner window shows at the parking place.
  EXPECT_EQ(ScreenColours(shown, 74, 20, 75, 21), (std::vector<std::string>{"7070", "7070"}));
  // Twelve slide steps from (27, 7) to (67, 19), eleven pauses of 50 shortened to 10.
  EXPECT_EQ(m.NowMs() - start, 11 * 10);
}

TEST_F(PieceTest, EnterBeforeTheFirstMoveExchangesBackAndForth) {
  g.flow.gameState = GameState::kTimedGame;
  StartTurn();
  ASSERT_EQ(SwapWithReserve(g, 50), 0);
  StartTurn();  // the next piece: 4, 5, 6
  ASSERT_EQ(Letters(g.piece.pieceCodes), "RMY");

  struct Exchange {
    const char* piece;
    const char* reserve;
  };
  int16_t uses = 1;
  for (const Exchange& e : {Exchange{"BGC", "RMY"}, Exchange{"RMY", "BGC"}}) {
    SCOPED_TRACE(e.piece);
    const int64_t start = m.NowMs();
    EXPECT_EQ(SwapWithReserve(g, 50), 1);
    EXPECT_EQ(g.results.reserveUses, ++uses);
    EXPECT_EQ(g.piece.reserveState, ReserveState::kHolding);
    EXPECT_EQ(Letters(g.piece.pieceCodes), e.piece);
    EXPECT_EQ(Letters(g.piece.reserveCodes), e.reserve);
    const ScreenCells shown = Shown();
    EXPECT_EQ(ColumnOnScreen(shown, 3, 12, 14), e.piece);
    // The carrier is hidden again: the piece shows in the board's cells, on light grey.
    EXPECT_EQ(CellAttr(shown, 3, 12) >> 4, 7);
    EXPECT_EQ(ReserveOnScreen(shown), e.reserve);
    // Two slides of eleven pauses of 10, then the piece drawn with 1 unit a cell.
    EXPECT_EQ(m.NowMs() - start, 2 * 11 * 10 + 3);
  }
  EXPECT_EQ(g.flow.turnPhase, TurnPhase::kNotMoved);
}

struct RecallCase {
  const char* name;
  int boardLeft;
  std::vector<std::pair<int, int>> path;  // the reserve window's top left corner, step by step
};

void PrintTo(const RecallCase& c, std::ostream* os) { *os << c.name; }

class RecallTest : public testing::TestWithParam<RecallCase>, protected FieldGame {};

TEST_P(RecallTest, TheReservePieceClimbsToTheTopOfTheMiddleColumn) {
  const RecallCase& c = GetParam();
  // A turn put 4, 5, 6 into the reserve; the next piece was shifted to column 5.
  g.flow.gameState = GameState::kTimedGame;
  g.random.sequenceIndex = 3;
  ASSERT_EQ(PrepareTurn(g), 1);
  EnterPiece(g);
  ASSERT_EQ(SwapWithReserve(g, 50), 0);
  ASSERT_EQ(PrepareTurn(g), 1);
  EnterPiece(g);
  g.keys.moveKind = MoveKind::kRight;
  MovePiece(g, g.windows.boardWindow);
  MovePiece(g, g.windows.boardWindow);
  ASSERT_EQ(g.piece.pieceColumn, 5);

  // The time is over; the board may have glided left.
  g.flow.gameState = GameState::kNoPlay;
  const Layout& l = g.layout;
  g.places.boardLeftX = static_cast<int16_t>(c.boardLeft);
  g.places.boardRightX = static_cast<int16_t>(c.boardLeft + 13);
  PlaceWindow(g, g.windows.boardWindow, g.places.boardLeftX, l.boardTopY, g.places.boardRightX,
              l.boardBottomY, 0);
  WhitenPiece(g);
  EXPECT_EQ(ColumnOnScreen(Shown(), 5, 0, 14, c.boardLeft), "............WWW")
      << "the piece is white and the landing mark gone";
  ErasePiece(g);
  EXPECT_EQ(ColumnOnScreen(Shown(), 5, 0, 14, c.boardLeft), "...............");
  EXPECT_EQ(BoardRows(g), FullRows({})) << "the board data is not touched";

  // The reserve window's top cell is yellow on black; find its corner on every screen.
  std::vector<std::pair<int, int>> path;
  m.OnPresent([&path](const ScreenCells& s, int64_t) {
    for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
      if (s[i].ch == kFullBlockGlyph && s[i].attr == 0x0E) {
        path.emplace_back(i % kScreenColumns, i / kScreenColumns);
        return;
      }
    }
  });
  m.ClearTones();
  const int64_t start = m.NowMs();

  RecallReserve(g, 75);

  EXPECT_EQ(Changes(path), c.path);
  const int64_t climb = 75 * static_cast<int64_t>(c.path.size() - 1);
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].hz, 500);
  EXPECT_EQ(m.Tones()[0].startMs - start, climb);
  EXPECT_EQ(m.Tones()[0].lengthMs, 5);
  EXPECT_EQ(m.NowMs() - start, climb + 5 + 75 + 3 * 5);
  EXPECT_EQ(g.piece.reserveState, ReserveState::kRecalled);
  EXPECT_EQ(Letters(g.piece.pieceCodes), "RMY");
  EXPECT_EQ(g.piece.pieceColumn, 3);
  const ScreenCells shown = Shown();
  EXPECT_EQ(ColumnOnScreen(shown, 3, 12, 14, c.boardLeft), "RMY");
  EXPECT_EQ(CellAttr(shown, 3, 14, c.boardLeft), 0x7E) << "the reserve window is hidden";
  EXPECT_NE(ReserveOnScreen(shown), "RMY");
}

// The reserve window's climb from the reserve to the top row, 3 columns a row, followed by its
// run along the top row to the board's middle column.
std::vector<std::pair<int, int>> ClimbThen(const std::vector<std::pair<int, int>>& alongTheTop) {
  std::vector<std::pair<int, int>> path = {{67, 19}, {64, 18}, {61, 17}, {58, 16}, {55, 15},
                                           {52, 14}, {49, 13}, {46, 12}, {43, 11}, {40, 10},
                                           {37, 9},  {34, 8},  {31, 7}};
  path.insert(path.end(), alongTheTop.begin(), alongTheTop.end());
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecallTest,
    testing::Values(
        // Step (67 - 27) / (19 - 7) = 3 columns a row, then along the top row.
        RecallCase{"BoardAtColumn21", 21, ClimbThen({{28, 7}, {27, 7}})},
        // Where the glide at the end of time leaves the board: step (67 - 20) / 12 = 3.
        RecallCase{"BoardAtColumn14", 14, ClimbThen({{28, 7}, {25, 7}, {22, 7}, {20, 7}})}),
    [](const testing::TestParamInfo<RecallCase>& info) { return std::string(info.param.name); });

TEST_F(PieceTest, AtTheEndOfTimeAnEmptyReserveLeavesTheHoveringPiece) {
  ShowBoard({"BG...RC"});
  Hover(g, kBGC, 5);
  g.flow.gameState = GameState::kNoPlay;
  const ScreenCells before = Shown();
  const int64_t start = m.NowMs();

  WhitenPiece(g);
  ErasePiece(g);
  RecallReserve(g, 75);

  EXPECT_EQ(ScreenLines(Shown()), ScreenLines(before));
  EXPECT_EQ(ScreenColours(Shown(), 0, 0, 79, 24), ScreenColours(before, 0, 0, 79, 24));
  EXPECT_EQ(m.NowMs() - start, 0);
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(g.piece.reserveState, ReserveState::kEmpty);
  EXPECT_EQ(g.piece.pieceColumn, 5);
  EXPECT_EQ(Letters(g.piece.pieceCodes), "BGC");
}

}  // namespace
}  // namespace temiros
