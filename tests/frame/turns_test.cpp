// Turns of the timed game, played in whole runs: the piece into the empty reserve, Enter after
// a move, keys typed during an animation, the end of time while the piece hovers and during a
// chain, the last empty column filled, and what the first two turns do to the start screen.
#include <gtest/gtest.h>

#include <array>

#include "frame/program_run.h"

namespace temiros {
namespace {

// Screen colours of the piece colour codes 1..6.
constexpr std::array<int, 7> kCodeColour = {-1, 9, 2, 11, 12, 5, 14};
constexpr uint8_t kRed = 4, kGreen = 2, kYellow = 6, kMagenta = 5;
constexpr int16_t kEmpty = 7;

// Screen column and row of board cell (column, row) while the board stands at column 21.
int CellX(int column) { return 21 + 2 * column; }
int CellY(int row) { return 21 - row; }

// Ends the run in its first minute: Esc and the confirming Esc.
void CueLeave(ProgramRun& t, std::function<bool()> when, std::function<void()> look) {
  t.Cue(when, kEscKey, std::move(look));
  t.Cue([] { return true; }, kEscKey);
}

class Turns : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    TypeRequisites("S07", 2);
    CueStartKey();
  }
  std::function<bool()> TurnsStarted(int n) {
    return [this, n] { return g.flow.columnsStarted == n; };
  }
};

TEST_F(Turns, PieceIntoTheEmptyReserveEndsTheTurn) {
  std::array<uint8_t, 3> first{};
  int16_t sequenceAtEnter = 0;
  CueGameMs(2000, kEnterKey, [&] {
    first = g.piece.pieceCodes;
    sequenceAtEnter = g.random.sequenceIndex;
  });
  ScreenCells screen{};
  PieceState piece;
  int16_t drops = -1;
  CueLeave(*this, TurnsStarted(2), [&] {
    screen = g.screen.Compose();
    piece = g.piece;
    drops = g.results.minuteDrops;
  });
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(piece.reserveState, ReserveState::kHolding);
  EXPECT_EQ(piece.reserveCodes, first);
  EXPECT_EQ(g.results.reserveUses, 1);
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(g.random.sequenceIndex, sequenceAtEnter + 3);  // the next turn took a new piece
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(ScreenText(screen, 21 - k, 67, 68), "██");
    EXPECT_EQ(ForegroundAt(screen, 67, 21 - k), kCodeColour[first[k]]) << "reserve cell " << k;
    EXPECT_EQ(g.board.board[3][12 + k], kEmpty);
  }
  EXPECT_EQ(ScreenText(screen, 10, 7, 15), "    2    ");  // KOL
  EXPECT_NE(ScreenText(screen, 17, 63, 72).find("Enter"), std::string::npos);
}

TEST_F(Turns, EnterAfterAMoveOnlySaysSorryWithTheBuzz) {
  CueGameMs(2000, 'w');
  ScreenCells before{}, after{};
  PieceState pieceBefore, pieceAfter;
  BoardState boardBefore;
  size_t tonesBefore = 0;
  int64_t enterMs = 0;
  CueGameMs(3000, kEnterKey, [&] {
    before = g.screen.Compose();
    pieceBefore = g.piece;
    boardBefore = g.board;
    tonesBefore = m.Tones().size();
    enterMs = m.NowMs();
  });
  CueLeave(
      *this, [this] { return GameMs() >= 4000; },
      [&] {
        after = g.screen.Compose();
        pieceAfter = g.piece;
        EXPECT_EQ(g.board.board, boardBefore.board);
        EXPECT_EQ(g.flow.turnPhase, TurnPhase::kMoved);
      });
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(pieceAfter.pieceCodes, pieceBefore.pieceCodes);
  EXPECT_EQ(pieceAfter.pieceColumn, pieceBefore.pieceColumn);
  EXPECT_EQ(pieceAfter.reserveState, ReserveState::kEmpty);
  EXPECT_EQ(g.results.reserveUses, 0);
  EXPECT_NE(ScreenText(after, 17, 63, 71).find("SORRY"), std::string::npos);
  // Nothing else on the screen changed but the clock.
  std::string changed;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int x = 0; x < kScreenColumns; ++x) {
      const bool clock = row >= 6 && row <= 16 && x >= 37 && x <= 74;
      const bool title = row == 17 && x >= 63 && x <= 72;
      const size_t i = static_cast<size_t>(row * kScreenColumns + x);
      if (!clock && !title && !(after[i] == before[i])) {
        changed.append(" ").append(std::to_string(x)).append(",").append(std::to_string(row));
      }
    }
  }
  EXPECT_EQ(changed, "");
  // One sound only: the 25 Hz buzz, heard though the game runs; its 500 units shrink to a fifth
  // in play, as every pause does.
  std::vector<Tone> tones(m.Tones().begin() + static_cast<std::ptrdiff_t>(tonesBefore),
                          m.Tones().end());
  ASSERT_GE(tones.size(), 1u);
  EXPECT_EQ(tones[0].hz, 25);
  EXPECT_EQ(tones[0].startMs, enterMs);
  EXPECT_EQ(tones[0].lengthMs, 100);
  EXPECT_EQ(tones.size(), 1u);
}

TEST_F(Turns, KeysTypedDuringAnAnimationAreThrownAway) {
  AtGameMs(2000, '0');
  for (int i = 1; i <= 3; ++i) AtGameMs(2000 + i, 'z');
  int16_t column = -1;
  int64_t waitMs = 0;
  CueLeave(*this, TurnsStarted(2), [&] {
    column = g.piece.pieceColumn;
    waitMs = GameMs();
  });
  ASSERT_EQ(Run(), 0);

  EXPECT_GT(waitMs, 2003);  // the keys came while the drop and the next entry ran
  EXPECT_EQ(column, 3);
  EXPECT_NE(g.board.board[3][0], kEmpty);
  EXPECT_EQ(g.board.board[2][0], kEmpty);
  EXPECT_EQ(g.board.board[0][0], kEmpty);
}

TEST_F(Turns, TimeRunsOutWhileThePieceHovers) {
  std::array<uint8_t, 3> codes{};
  CueGameMs(2000, 'z');
  CueGameMs(3000, 'z', [&] { codes = g.piece.pieceCodes; });
  Track(kTimeIsOver);
  int16_t sequenceAtTimeOver = -1;
  int16_t dropsAtTimeOver = -1;
  OnEveryScreen([&](const ScreenCells&, int64_t) {
    if (WasShown(kTimeIsOver) && sequenceAtTimeOver < 0) {
      sequenceAtTimeOver = g.random.sequenceIndex;
      dropsAtTimeOver = g.results.minuteDrops;
    }
  });
  CueLastBlow('0');
  CueFinalScreen();
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(CuesLeft(), 0u);

  // The piece hovered in column 1 when the time ran out, and nothing had landed.
  const ScreenCells& over = First(kTimeIsOver).cells;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(ForegroundAt(over, CellX(1), CellY(12 + k)), kCodeColour[codes[k]]) << k;
  }
  EXPECT_EQ(dropsAtTimeOver, 0);
  // The same piece is the last blow: no new piece was taken, and it landed in column 1.
  EXPECT_EQ(g.random.sequenceIndex, sequenceAtTimeOver);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(g.board.board[1][k], kCodeColour[codes[k]]) << k;
  EXPECT_EQ(g.flow.columnsStarted, 2);
  // Nothing of the last blow reaches the minute log: one record, written at the end of time.
  const std::string line = FileBytes("S07.tr5");
  EXPECT_EQ(line, LineFromCounters());
  EXPECT_NE(line.find(";  0+00;"), std::string::npos) << line;
  EXPECT_EQ(g.results.minuteLog.find("__"), std::string::npos) << g.results.minuteLog;
}

TEST_F(Turns, TimeRunningOutDuringAChainLetsTheChainFinish) {
  // Column 3 holds green, green, red, red; a red-green-yellow piece dropped on it removes the
  // three reds, and the green that falls makes a second line with the greens below.
  replayable = false;  // the board is laid by hand, which no record holds
  int16_t entryWeight = -1;
  CueGameMs(118700, '0', [&] {
    auto& column = g.board.board[3];
    column[0] = column[1] = static_cast<int16_t>(kCodeColour[kGreen]);
    column[2] = column[3] = static_cast<int16_t>(kCodeColour[kRed]);
    g.piece.pieceCodes = {kRed, kGreen, kYellow};
    entryWeight = g.flow.entryWeight;
  });
  int16_t pointsAtDeadline = -1;
  GameState stateAtDeadline = GameState::kNoPlay;
  OnEveryScreen([&](const ScreenCells&, int64_t) {
    if (pointsAtDeadline < 0 && GameStartMs() >= 0 && GameMs() >= 119000) {
      pointsAtDeadline = g.points.turnPoints;
      stateAtDeadline = g.flow.gameState;
    }
  });
  CueLastBlow('0');
  CueFinalScreen();
  ASSERT_EQ(Run(), 0);

  ASSERT_GE(entryWeight, 0);
  const int chainPoints = 3 * entryWeight + 3 * (entryWeight + 1);
  // At the deadline the chain was still being counted ...
  EXPECT_EQ(stateAtDeadline, GameState::kTimedGame);
  EXPECT_GE(pointsAtDeadline, 0);
  EXPECT_LT(pointsAtDeadline, chainPoints);
  // ... and it finished and scored in full before the end of time was noticed.
  EXPECT_EQ(g.points.scoreAtTimeOver, chainPoints);
  EXPECT_EQ(g.board.board[3][0], kCodeColour[kYellow]);
  EXPECT_EQ(FileBytes("S07.tr5"), LineFromCounters());
}

TEST_F(Turns, FillingTheLastEmptyColumnRelightsTheLabelsAndPaysSixteen) {
  // Row 0 filled but for column 3, with no line in it; the first piece goes into the reserve so
  // that the next turn starts on that board.
  CueGameMs(1000, kEnterKey, [&] {
    constexpr std::array<uint8_t, 7> row0 = {kGreen, 1, kRed, 0, kRed, 1, kGreen};
    for (int c = 0; c < 7; ++c) {
      if (row0[c] != 0) g.board.board[c][0] = static_cast<int16_t>(kCodeColour[row0[c]]);
    }
  });
  int16_t entryWeight = -1;
  Cue(TurnsStarted(2), '0', [&] {
    g.piece.pieceCodes = {kRed, kYellow, kMagenta};
    entryWeight = g.flow.entryWeight;
  });
  std::string labelsAtCount;
  std::string underlineAtCount;
  OnEveryScreen([&](const ScreenCells& cells, int64_t) {
    if (labelsAtCount.empty() && ScreenText(cells, CellY(0), CellX(2), CellX(2) + 1) == "16") {
      labelsAtCount = ScreenText(cells, 22, 21, 34);
      underlineAtCount = ScreenText(cells, 23, 21, 34);
    }
  });
  int16_t turnPoints = -1;
  TurnState turnState = TurnState::kNoLanding;
  CueLeave(*this, TurnsStarted(3), [&] {
    turnPoints = g.points.turnPoints;
    turnState = g.flow.turnState;
  });
  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(entryWeight, 4);
  EXPECT_EQ(labelsAtCount, "+1+2+3+4+3+2+1");
  EXPECT_EQ(underlineAtCount, std::string(14, '_'));
  EXPECT_EQ(turnPoints, 3 * 16);
  EXPECT_EQ(turnState, TurnState::kNoEmptyColumn);
}

TEST_F(Turns, TheFirstTurnSetsBrightBackgroundsAndTheSecondWipesTheStartTexts) {
  bool blinkingSet = false;
  OnEveryScreen([&](const ScreenCells&, int64_t) {
    if (!blinkingSet && GameStartMs() >= 0) {
      m.SetBlinking(true);
      blinkingSet = true;
    }
  });
  ScreenCells first{}, second{};
  bool blinkingInFirst = true, blinkingInSecond = false;
  CueGameMs(1000, '0', [&] {
    first = g.screen.Compose();
    blinkingInFirst = m.Blinking();
    m.SetBlinking(true);
  });
  CueLeave(*this, TurnsStarted(2), [&] {
    second = g.screen.Compose();
    blinkingInSecond = m.Blinking();
  });
  ASSERT_EQ(Run(), 0);

  EXPECT_FALSE(blinkingInFirst);
  EXPECT_TRUE(blinkingInSecond);
  EXPECT_EQ(CellBytes(first, 1, 1, 77),
            "__\"TEMiROS\"______PLAYING_STIMULATOR_for_COMPLEX_MENTAL_WORK________\"TEMiROS\"_");
  EXPECT_TRUE(Shows(first, kForward));
  EXPECT_EQ(ScreenText(second, 1, 1, 78), std::string(78, '_'));
  EXPECT_EQ(ScreenText(second, 3, 17, 38), std::string(22, '_'));
}

}  // namespace
}  // namespace temiros
