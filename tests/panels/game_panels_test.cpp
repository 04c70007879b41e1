#include <string>
#include <vector>

#include "support/game_screen_fixture.h"
#include "widgets/number_fields.h"

namespace temiros {
namespace {

// The screen row of the chain bar's top frame line in column 8, or -1.
int BarTopRow(const ScreenCells& cells) {
  for (int row = 0; row < kScreenRows; ++row) {
    if (ScreenText(cells, row, 8, 8) == "┌") return row;
  }
  return -1;
}

class GamePanelsTest : public GameScreenTest {
 protected:
  GamePanelsTest() { LayOutPanels(); }

  // The background colours of a row's columns x1..x2 as hex digits.
  std::string Backgrounds(int row, int x1, int x2) const {
    const ScreenCells cells = Cells();
    std::string out;
    for (int x = x1; x <= x2; ++x) out += "0123456789ABCDEF"[BackgroundAt(cells, x, row)];
    return out;
  }
};

TEST_F(GamePanelsTest, LayOutGamePanelsDrawsTheBackdropAndTheBoxesAroundTheBoard) {
  struct Row {
    int row;
    std::string text;  // screen columns 15..40
  };
  // Capital, shaft and base of the backdrop, with the message box (rows 4..6) and the label
  // strip (rows 22..23) over it; the KOL and SCORE boxes cover columns 15..16 of their rows.
  const Row backdrop[] = {
      {3, "  ______________________  "},  {4, "  ____              ____  "},
      {5, "  ______          ______  "},  {6, "    ______      ______    "},
      {7, "                          "},  {10, " ║                        "},
      {21, "      ______________      "}, {22, "    __________________    "},
      {23, "  ____              ____  "}, {24, "__________________________"},
  };
  for (const Row& r : backdrop) EXPECT_EQ(Text(r.row, 15, 40), r.text) << "row " << r.row;
  // The shaft is light grey under the board; the swatch shows the first piece's colour.
  for (int row = 7; row <= 20; ++row) {
    EXPECT_EQ(Backgrounds(row, 20, 35), std::string("0").append(14, '7').append("0"))
        << "row " << row;
  }
  EXPECT_EQ(Backgrounds(5, 25, 30), "00CC00");

  const Row left[] = {
      {9, "╔══ KOL ══╗"},  {10, "║         ║"}, {11, "╚═════════╝"}, {16, "  ┌─────┐  "},
      {17, "  │     │  "}, {18, "╔═ SCORE ═╗"}, {19, "║         ║"}, {20, "╚═════════╝"},
  };
  for (const Row& r : left) EXPECT_EQ(Text(r.row, 6, 16), r.text) << "row " << r.row;
  EXPECT_EQ(Attr(6, 9), 0x9F);
  EXPECT_EQ(Attr(6, 18), 0x4F);
  EXPECT_EQ(ScreenColours(Cells(), 8, 17, 14, 17)[0], "4F4F4F4F4F4F4F");
  EXPECT_EQ(g.points.barTopY, g.places.barBaseY);
  EXPECT_EQ(g.places.messageTop, 4);
}

TEST_F(GamePanelsTest, CreditPointsShowsTheTurnAndThePassCellByCell) {
  SettleTurnPoints(g, 0);
  struct Step {
    std::string points, bar;  // screen columns 9..13 of row 17 in the points box, the chain bar
  };
  const Step steps[] = {{"___+4", "____4"}, {"___+8", "____8"}, {"__+12", "___12"}};
  for (const Step& s : steps) {
    const int64_t start = m.NowMs();
    CreditPoints(g, 4);
    EXPECT_EQ(m.NowMs() - start, 60);
    // The points box covers the bar's newest row; bring each to the top to read it.
    ShowBox(g, g.windows.barBox, 0);
    EXPECT_EQ(Text(17, 9, 13), s.bar);
    ShowBox(g, g.windows.pointsBox, 0);
    EXPECT_EQ(Text(17, 9, 13), s.points);
  }
  EXPECT_EQ(g.points.turnPoints, 12);
  EXPECT_EQ(g.points.minutePoints, 12);
  EXPECT_EQ(g.points.removalPoints, 12);
  EXPECT_EQ(g.points.score, 0);
  EXPECT_TRUE(m.Tones().empty());
}

TEST_F(GamePanelsTest, ALaterPassWritesOnTheNextBarRowAsTheBarRises) {
  SettleTurnPoints(g, 0);
  for (int i = 0; i < 3; ++i) CreditPoints(g, 4);
  // The next chain step raises the bar by a row and restarts the pass's points.
  g.flow.chainStep = 1;
  g.points.barTopY = 15;
  MoveBox(g, g.windows.barBox, 8, 15, 14, 20, 0);
  g.points.removalPoints = 0;
  const int64_t start = m.NowMs();
  for (int i = 0; i < 3; ++i) CreditPoints(g, 8);
  EXPECT_EQ(m.NowMs() - start, 3 * 120);

  EXPECT_EQ(Text(15, 8, 14), "┌─────┐");
  EXPECT_EQ(Text(16, 8, 14), "│___12│");
  EXPECT_EQ(Text(17, 9, 13), "__+36");
  ShowBox(g, g.windows.barBox, 0);
  EXPECT_EQ(Text(17, 9, 13), "___24");
  EXPECT_EQ(g.points.turnPoints, 36);
}

TEST_F(GamePanelsTest, SettlingAfterAChainLowersTheBarRowByRowThenScores) {
  g.flow.chainStep = 3;
  g.points.barTopY = 13;
  MoveBox(g, g.windows.barBox, 8, 13, 14, 20, 0);
  g.points.turnPoints = 40;
  g.points.score = 100;
  std::vector<std::pair<int64_t, int>> seen;  // (time, bar top row) at every presented screen
  m.OnPresent([&](const ScreenCells& cells, int64_t now) {
    seen.push_back({now, BarTopRow(cells)});
  });
  const int64_t start = m.NowMs();

  SettleTurnPoints(g, g.points.turnPoints);

  EXPECT_EQ(m.NowMs() - start, 180);
  const std::vector<std::pair<int64_t, int>> expected = {
      {start, 14}, {start + 60, 15}, {start + 120, 16}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(BarTopRow(Cells()), 16);
  EXPECT_EQ(g.points.barTopY, 16);
  EXPECT_EQ(Text(13, 8, 14), "       ");
  EXPECT_EQ(g.points.score, 140);
  EXPECT_EQ(g.points.turnPoints, 0);
  EXPECT_EQ(Text(19, 7, 15), "   140   ");
  EXPECT_EQ(Text(17, 9, 13), "_____");
  EXPECT_EQ(ScreenColours(Cells(), 9, 17, 13, 17)[0], Repeat("4F", 5));
}

TEST_F(GamePanelsTest, SettlingNothingAtRestClearsTheBarAndLeavesTheScore) {
  SettleTurnPoints(g, 0);
  for (int i = 0; i < 3; ++i) CreditPoints(g, 4);
  WriteText(g, g.windows.scoreBox, "old", 1, 1, 'W', 'R');
  const int64_t start = m.NowMs();

  SettleTurnPoints(g, 0);

  EXPECT_EQ(m.NowMs() - start, 0);
  EXPECT_EQ(Text(17, 9, 13), "_____");
  EXPECT_EQ(Text(19, 7, 15), "old      ");
  EXPECT_EQ(g.points.score, 0);
  EXPECT_EQ(g.points.turnPoints, 12);
  EXPECT_EQ(g.points.barTopY, 16);
  ShowBox(g, g.windows.barBox, 0);
  EXPECT_EQ(Text(16, 8, 14), "┌─────┐");
  EXPECT_EQ(Text(17, 8, 14), "│     │");
}

TEST_F(GamePanelsTest, TheScoreIsCentredInTheScoreBox) {
  struct Case {
    int scoreBefore, turnPoints;
    std::string inside;  // screen columns 7..15 of row 19
  };
  const Case cases[] = {{0, 7, "    7    "}, {116, 7, "   123   "}, {9990, 15, "  10005  "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scoreBefore);
    g.points.score = static_cast<int16_t>(c.scoreBefore);
    WriteNumberCentred(g, g.windows.scoreBox, c.scoreBefore, 11, 1);
    g.points.turnPoints = static_cast<int16_t>(c.turnPoints);
    SettleTurnPoints(g, c.turnPoints);
    EXPECT_EQ(Text(19, 7, 15), c.inside);
    EXPECT_EQ(g.points.score, c.scoreBefore + c.turnPoints);
  }
}

TEST_F(GamePanelsTest, ColumnLabelsLightAndDim) {
  for (int column = 0; column < kBoardColumns; ++column) LightColumnLabel(g, column);
  EXPECT_EQ(Text(22, 21, 34), "+1+2+3+4+3+2+1");
  EXPECT_EQ(Text(23, 21, 34), Repeat("_", 14));
  EXPECT_EQ(ScreenColours(Cells(), 21, 22, 34, 23),
            (std::vector<std::string>{Repeat("0F", 14), Repeat("7F", 14)}));

  // A dimmed label moves down into the strip: an underscore and its digit in black.
  DimColumnLabel(g, 3);
  DimColumnLabel(g, 0);
  EXPECT_EQ(Text(22, 21, 34), "  +2+3  +3+2+1");
  EXPECT_EQ(Text(23, 21, 34),
            "_1____"
            "_4"
            "______");
  EXPECT_EQ(ScreenColours(Cells(), 21, 22, 34, 23),
            (std::vector<std::string>{Repeat("0F", 14),
                                      "7F70" + Repeat("7F", 4) + "7F70" + Repeat("7F", 6)}));

  LightColumnLabel(g, 3);
  EXPECT_EQ(Text(22, 21, 34), "  +2+3+4+3+2+1");
  EXPECT_EQ(Text(23, 21, 34), "_1" + Repeat("_", 12));
  EXPECT_EQ(m.NowMs(), 0);
  EXPECT_TRUE(m.Tones().empty());
}

}  // namespace
}  // namespace temiros
