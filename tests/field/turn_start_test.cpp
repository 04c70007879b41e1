#include "field/turn_start.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "field/piece.h"
#include "field_screen.h"
#include "widgets/number_fields.h"

namespace temiros {
namespace {

std::string Letters(const std::array<uint8_t, 3>& codes) {
  std::string text;
  for (uint8_t code : codes) text += LetterOfCode(code);
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Column 3 is 13 high, so the entry cell (3, 12) is taken; the other columns are low.
const std::vector<std::string> kOverflowing = {
    "...R...",  // row 12
    "...Y...", "...R...", "...Y...", "...R...", "...Y...", "...R...",
    "...Y...", "...R...", "...Y...", "...R...", ".G.Y...", "BC.RMY.",  // row 0
};

const std::vector<std::string> kEmptyRows(kBoardRows, ".......");

class TurnStartTest : public testing::Test, protected FieldGame {
 protected:
  void SetUp() override {
    g.flow.gameState = GameState::kTimedGame;
    g.points.score = 123;
    WriteNumberCentred(g, g.windows.scoreBox, g.points.score, 11, 1);
  }
  // The SCORE box's line.
  std::string ScoreShown() { return Trimmed(ScreenText(Shown(), 19, 7, 15)); }
};

struct SequenceCase {
  int16_t start;
  const char* piece;
  const char* next;
  int16_t end;
};

TEST_F(TurnStartTest, TakeNextPieceReadsThreeCodesAndPreviewsThreeMoreAcrossTheWrap) {
  // Positions 997..999 and 0..5 hold codes that tell them apart.
  const std::pair<int, int16_t> codes[] = {{997, 6}, {998, 1}, {999, 2}, {0, 3}, {1, 4},
                                           {2, 5},   {3, 6},   {4, 1},   {5, 2}};
  for (const auto& [position, code] : codes) g.random.colourSequence[position] = code;
  const SequenceCase cases[] = {
      {0, "CRM", "YBG", 3},
      {997, "YBG", "CRM", 0},
      {998, "BGC", "RMY", 1},  // codes 998, 999 and 0; the preview from 1
      {999, "GCR", "MYB", 2},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.start);
    g.random.sequenceIndex = c.start;
    TakeNextPiece(g);
    EXPECT_EQ(Letters(g.piece.pieceCodes), c.piece);
    EXPECT_EQ(Letters(g.piece.nextCodes), c.next);
    EXPECT_EQ(g.random.sequenceIndex, c.end);
  }
}

TEST_F(TurnStartTest, PrepareTurnRedrawsTheBoardEmptiesTheSentinelAndTakesThePiece) {
  // Column 3 is 12 high: the entry cell (3, 12) is still free.
  const std::vector<std::string> board = {
      "...Y...", "...R...", "...Y...", "...R...", "...Y...", "...R...",
      "...Y...", "...R...", "...Y...", "...R...", ".G.Y...", "BC.RMY.",
  };
  SetBoard(g, board);  // in memory only: the screen still shows the empty board
  for (auto& column : g.board.board) column[kBoardRows] = 9;
  g.random.sequenceIndex = 998;
  const int64_t start = m.NowMs();

  EXPECT_EQ(PrepareTurn(g), 1);

  EXPECT_EQ(ScreenBoardRows(Shown()), FullRows(board));
  EXPECT_TRUE(GravityHolds(g)) << "the sentinel row is empty again";
  // Position p of the sequence holds code p % 6 + 1: 998, 999 and 0 are 3, 4 and 1.
  EXPECT_EQ(Letters(g.piece.pieceCodes), "CRB");
  EXPECT_EQ(Letters(g.piece.nextCodes), "GCR");
  EXPECT_EQ(g.random.sequenceIndex, 1);
  EXPECT_EQ(g.points.score, 123);
  EXPECT_EQ(g.flow.gameState, GameState::kTimedGame);
  EXPECT_EQ(m.NowMs() - start, 0);
  EXPECT_TRUE(m.Tones().empty());
}

TEST_F(TurnStartTest, AStackOfTwelveOverflowsOnlyAfterTheDropThatFillsRowTwelve) {
  ShowBoard({"...Y...", "...R...", "...Y...", "...R...", "...Y...", "...R...", "...Y...", "...R...",
             "...Y...", "...R...", "...Y...", "...R..."});
  ASSERT_EQ(PrepareTurn(g), 1);
  EnterPiece(g);
  EXPECT_EQ(ColumnOnScreen(Shown(), 3, 12, 14), "BGC");
  g.keys.moveKind = MoveKind::kDrop;
  ASSERT_EQ(MovePiece(g, g.windows.boardWindow), 0);
  ASSERT_EQ(g.piece.pieceRow, 12);

  EXPECT_EQ(PrepareTurn(g), 0);
  EXPECT_EQ(BoardRows(g), kEmptyRows);
}

TEST_F(TurnStartTest, AnOverflowComfortsWipesAndEmptiesTheWholeBoard) {
  ShowBoard(kOverflowing);
  FrameLog log(m);
  std::vector<int16_t> messageTops;
  log.alsoNote = [&] { messageTops.push_back(g.places.messageTop); };

  EXPECT_EQ(PrepareTurn(g), 0);

  // The board, the sentinel included, is empty, on the screen too; the score starts again.
  EXPECT_EQ(BoardRows(g), kEmptyRows);
  EXPECT_TRUE(GravityHolds(g));
  EXPECT_EQ(ScreenBoardRows(Shown()), kEmptyRows);
  EXPECT_EQ(g.points.score, 0);
  EXPECT_EQ(ScoreShown(), "0");
  EXPECT_EQ(g.flow.gameState, GameState::kTimedGame);
  EXPECT_EQ(g.flow.firstOverflow, 0);
  EXPECT_EQ(g.places.messageTop, 4);
  EXPECT_EQ(Letters(g.piece.pieceCodes), "BGC") << "the piece was taken before the check";
  // Each message comes with the box one row higher than it stands: from home (4) for the
  // first, from row 3, where the wipe leaves it, for the second; the message routine types it
  // on row 3 and brings the box home. In between the box falls to row 21 and climbs back.
  std::vector<int16_t> tops = {3, 4};
  for (int16_t row = 5; row <= 21; ++row) tops.push_back(row);
  for (int16_t row = 20; row >= 4; --row) tops.push_back(row);
  tops.insert(tops.end(), {2, 3, 4});
  EXPECT_EQ(Changes(messageTops), tops);
  EXPECT_EQ(g.random.sequenceIndex, 3);
  // The message line above the board is underlined again.
  EXPECT_EQ(ScreenText(Shown(), 3, 17, 38), std::string(22, '_'));

  // Sounds at full length, the overflow running in state 2: the wipe's beep, and the chime.
  const std::vector<Tone> beeps = TonesOf(m, 500);
  ASSERT_EQ(beeps.size(), 1u);
  EXPECT_EQ(beeps[0].lengthMs, 5);
  ASSERT_GE(m.Tones().size(), 3u);
  const std::vector<Tone> chime(m.Tones().end() - 3, m.Tones().end());
  EXPECT_EQ(chime[0].hz, 499);
  EXPECT_EQ(chime[0].lengthMs, 99);
  EXPECT_EQ(chime[1].hz, 2001);
  EXPECT_EQ(chime[1].lengthMs, 201);
  EXPECT_EQ(chime[2].hz, 999);
  EXPECT_EQ(chime[2].lengthMs, 299);
  EXPECT_EQ(m.NowMs(), chime[2].startMs + 299) << "the chime ends the overflow";
  // 500 units after the second message has gone home, and 1000 more, the message line is
  // underlined, the score is 0 and the board empty when the chime starts.
  const auto atChime = std::find(log.times.begin(), log.times.end(), chime[0].startMs);
  ASSERT_NE(atChime, log.times.end());
  ASSERT_NE(atChime, log.times.begin());
  const size_t chimeFrame = static_cast<size_t>(atChime - log.times.begin());
  EXPECT_EQ(log.times[chimeFrame - 1], chime[0].startMs - 500 - 1000);
  EXPECT_EQ(ScreenText(log.screens[chimeFrame - 1], 3, 21, 34), "   BE HAPPY   ");
  EXPECT_EQ(ScreenText(log.screens[chimeFrame], 3, 17, 38), std::string(22, '_'));
  EXPECT_EQ(Trimmed(ScreenText(log.screens[chimeFrame], 19, 7, 15)), "0");
  EXPECT_EQ(ScreenBoardRows(log.screens[chimeFrame]), kEmptyRows);

  // The two messages, in this order, on the message box's first line.
  auto firstShowing = [&log](const std::string& text) {
    for (size_t i = 0; i < log.screens.size(); ++i) {
      for (int row = 2; row <= 6; ++row) {
        if (ScreenText(log.screens[i], row, 21, 34) == text) return i;
      }
    }
    return log.screens.size();
  };
  const size_t worry = firstShowing("  DON'T WORRY ");
  const size_t happy = firstShowing("   BE HAPPY   ");
  ASSERT_LT(worry, log.screens.size());
  ASSERT_LT(happy, log.screens.size());
  EXPECT_LT(worry, happy);
  // When the second message comes, the wipe has left only the bottom row's white line.
  std::vector<std::string> wiped(kBoardRows - 1, ".......");
  wiped.push_back("_______");
  EXPECT_EQ(ScreenBoardRows(log.screens[happy]), wiped);
}

TEST_F(TurnStartTest, TheSecondOverflowComfortsAndEmptiesWithoutTheWipe) {
  ShowBoard(kOverflowing);
  int64_t start = m.NowMs();
  ASSERT_EQ(PrepareTurn(g), 0);
  const int64_t firstLength = m.NowMs() - start;
  ShowBoard(kOverflowing);
  g.points.score = 55;
  WriteNumberCentred(g, g.windows.scoreBox, g.points.score, 11, 1);
  m.ClearTones();
  FrameLog log(m);
  std::vector<int16_t> messageTops;
  log.alsoNote = [&] { messageTops.push_back(g.places.messageTop); };
  start = m.NowMs();

  EXPECT_EQ(PrepareTurn(g), 0);

  // The same messages and pauses, less the wipe at speed 7: 42 to show the box, 371 falling,
  // the beep of 5 and 100, and 466 rising.
  EXPECT_EQ(firstLength - (m.NowMs() - start), 42 + 371 + 105 + 466);

  EXPECT_EQ(BoardRows(g), kEmptyRows);
  EXPECT_EQ(ScreenBoardRows(Shown()), kEmptyRows);
  EXPECT_EQ(ScoreShown(), "0");
  EXPECT_EQ(g.flow.gameState, GameState::kTimedGame);
  EXPECT_TRUE(TonesOf(m, 500).empty()) << "no wipe beep";
  EXPECT_EQ(TonesOf(m, 2001).size(), 1u) << "the chime";
  // The box rises a row for each message and never falls through the board.
  EXPECT_EQ(Changes(messageTops), (std::vector<int16_t>{3, 4, 3, 4}));
}

TEST_F(TurnStartTest, TheWipeFallsFasterAndClimbsSlower) {
  g.flow.gameState = GameState::kTimeOver;
  g.pacing.soundOn = 0;  // the beep at the bottom is forced
  g.places.messageTop = 4;
  // The time and the message box's top row at each screen shown.
  FrameLog log(m);
  std::vector<std::pair<int64_t, int16_t>> moves;
  log.alsoNote = [&] { moves.emplace_back(m.NowMs(), g.places.messageTop); };
  const int64_t start = m.NowMs();

  WipeBoard(g, 7);

  moves.emplace_back(m.NowMs(), g.places.messageTop);
  // The pause before each move to the next row: d (d + 1) / 7 falling from d = 19, after the
  // 42 units of showing the box; d d / 7 rising from d = 4, after the beep of 5 and 100.
  const std::vector<std::pair<int16_t, int64_t>> expected = {
      {5, 42 + 54}, {6, 48},  {7, 43},  {8, 38},           {9, 34},  {10, 30}, {11, 26},
      {12, 22},     {13, 18}, {14, 15}, {15, 12},          {16, 10}, {17, 8},  {18, 6},
      {19, 4},      {20, 2},  {21, 1},  {20, 5 + 100 + 2}, {19, 3},  {18, 5},  {17, 7},
      {16, 9},      {15, 11}, {14, 14}, {13, 17},          {12, 20}, {11, 24}, {10, 28},
      {9, 32},      {8, 36},  {7, 41},  {6, 46},           {5, 51},  {4, 57},  {3, 63}};
  std::vector<std::pair<int16_t, int64_t>> steps;
  int64_t previous = start;
  int16_t top = 4;
  for (const auto& [time, row] : moves) {
    if (row == top) continue;
    steps.emplace_back(row, time - previous);
    previous = time;
    top = row;
  }
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(g.places.messageTop, 3);
  EXPECT_EQ(g.flow.firstOverflow, 0);

  // At the bottom the box covers row 0 with its black first line, under white lines on all the
  // other board rows; climbing back it wipes them all but row 0's.
  const std::vector<Tone> beeps = TonesOf(m, 500);
  ASSERT_EQ(beeps.size(), 1u);
  const auto bottom = std::find(log.times.begin(), log.times.end(), beeps[0].startMs);
  ASSERT_NE(bottom, log.times.end());
  const ScreenCells& atBottom = log.screens[bottom - log.times.begin()];
  const std::vector<std::string> lines = ScreenBoardRows(atBottom);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1),
            std::vector<std::string>(kBoardRows - 1, "_______"));
  for (int x = 21; x <= 34; ++x) EXPECT_EQ(BackgroundAt(atBottom, x, 21), 0) << x;
  std::vector<std::string> wiped(kBoardRows - 1, ".......");
  wiped.push_back("_______");
  EXPECT_EQ(ScreenBoardRows(Shown()), wiped);

  // Only the first overflow of a run wipes.
  const int64_t again = m.NowMs();
  WipeBoard(g, 7);
  EXPECT_EQ(m.NowMs(), again);
  EXPECT_EQ(g.places.messageTop, 3);
}

TEST(WipeBoardSpeedTest, SpeedZeroCountsAsOne) {
  int64_t lengths[2] = {};
  for (int speed : {0, 1}) {
    FieldGame f;
    f.g.flow.gameState = GameState::kTimeOver;
    f.g.places.messageTop = 4;
    WipeBoard(f.g, speed);
    lengths[speed] = f.m.NowMs();
    EXPECT_EQ(f.g.places.messageTop, 3);
  }
  EXPECT_EQ(lengths[0], lengths[1]);
  EXPECT_GT(lengths[1], 984) << "longer than at speed 7";
}

struct LastBlowCase {
  const char* name;
  int16_t reserveState;
  bool sentinelEmptied;
};

void PrintTo(const LastBlowCase& c, std::ostream* os) { *os << c.name; }

class LastBlowTest : public testing::TestWithParam<LastBlowCase>, protected FieldGame {};

TEST_P(LastBlowTest, TheTurnStartTakesNoPieceAndDrawsNothing) {
  const LastBlowCase& c = GetParam();
  g.flow.gameState = GameState::kNoPlay;
  g.piece.reserveState = ReserveState{c.reserveState};
  // Even an overflowing board: the last blow never checks it. The screen still shows the
  // empty board, so a redraw would show.
  SetBoard(g, kOverflowing);
  for (auto& column : g.board.board) column[kBoardRows] = 9;
  g.random.sequenceIndex = 5;
  g.piece.pieceCodes = {6, 6, 6};
  const ScreenCells before = Shown();
  const int64_t start = m.NowMs();

  EXPECT_EQ(PrepareTurn(g), 1);

  for (const auto& column : g.board.board) {
    EXPECT_EQ(column[kBoardRows], c.sentinelEmptied ? kEmptyCell : 9);
  }
  EXPECT_EQ(BoardRows(g), FullRows(kOverflowing));
  EXPECT_EQ(g.random.sequenceIndex, 5);
  EXPECT_EQ(Letters(g.piece.pieceCodes), "YYY");
  EXPECT_EQ(ScreenLines(Shown()), ScreenLines(before));
  EXPECT_EQ(m.NowMs(), start);
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(g.flow.gameState, GameState::kNoPlay);
}

INSTANTIATE_TEST_SUITE_P(Reserve, LastBlowTest,
                         testing::Values(LastBlowCase{"WithoutAReservePiece", 0, false},
                                         LastBlowCase{"WithTheRecalledReservePiece", 2, true}),
                         [](const testing::TestParamInfo<LastBlowCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(PrepareBoardTest, PlacesTheBoardAndPaintsItAndTheCornerGrey) {
  FieldGame f;
  const ScreenCells shown = f.Shown();
  EXPECT_EQ(ScreenBoardRows(shown), kEmptyRows);
  EXPECT_EQ(ScreenColours(shown, 20, 7, 21, 7)[0].substr(2), "77") << "the board starts at 21";
  EXPECT_EQ(ScreenColours(shown, 34, 21, 34, 21)[0], "77") << "and ends at 34, row 21";
  EXPECT_NE(ScreenColours(shown, 34, 22, 34, 22)[0], "77");
  for (const auto& column : f.g.board.board) {
    for (int16_t cell : column) EXPECT_EQ(cell, kEmptyCell);
  }
}

}  // namespace
}  // namespace temiros
