#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panels/decorations.h"
#include "support/banner_boxes.h"
#include "support/game_screen_fixture.h"

namespace temiros {
namespace {

// A screen row: blank at columns 0 and 79, `left` underscores from column 1 and `right`
// underscores ending at column 78.
std::string FrameRow(int left, int right) {
  std::string row = " ";
  row.append(left, '_').append(78 - left - right, ' ').append(right, '_').append(" ");
  return row;
}

class ScreenFrameTest : public GameScreenTest {
 protected:
  ScreenFrameTest() {
    // The opening screen shows the bars and pillars in this order before drawing them.
    Windows& w = g.windows;
    for (TextBox* box :
         {&w.bottomBarBox, &w.leftPillarBox, &w.rightPillarBox, &w.topBarBox, &w.subBarBox}) {
      ShowBox(g, *box, 0);
    }
    DrawScreenFrame(g);
  }
};

TEST_F(ScreenFrameTest, DrawScreenFrameDrawsTheBarsAndBothHalfPillars) {
  // Underscores of the left and the right half pillar on screen rows 3..24 (rows 7..20 hold the
  // pillars' light grey bars).
  const std::pair<int, int> pillars[] = {
      {6, 6}, {6, 6}, {6, 6}, {4, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
      {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 8},
  };
  const std::vector<std::string> lines = ScreenLines(Cells());
  EXPECT_EQ(lines[0], std::string(80, ' '));
  EXPECT_EQ(lines[1], FrameRow(78, 0));
  EXPECT_EQ(lines[2], FrameRow(78, 0));
  for (int row = 3; row <= 24; ++row) {
    const auto [left, right] = pillars[row - 3];
    // Row 24 is the bottom bar between the pillars' bases.
    EXPECT_EQ(lines[row], row == 24 ? FrameRow(78, 0) : FrameRow(left, right)) << "row " << row;
  }

  const ScreenCells cells = Cells();
  EXPECT_EQ(ScreenColours(cells, 1, 1, 78, 1)[0], [] {
    std::string s;
    for (int i = 0; i < 78; ++i) s += "0F";
    return s;
  }());
  for (int x : {1, 40, 78}) {
    EXPECT_EQ(ScreenColours(cells, x, 2, x, 2)[0], "7F") << "column " << x;
    EXPECT_EQ(ScreenColours(cells, x, 24, x, 24)[0], x == 40 ? "0F" : "7F") << "column " << x;
  }
  // The shafts: two light grey cells at each screen edge, black beside them.
  for (int row = 7; row <= 20; ++row) {
    SCOPED_TRACE(row);
    for (int x : {1, 2, 77, 78}) EXPECT_EQ(BackgroundAt(cells, x, row), 7) << "column " << x;
    for (int x : {3, 8, 71, 76}) EXPECT_EQ(BackgroundAt(cells, x, row), 0) << "column " << x;
  }
  EXPECT_EQ(BackgroundAt(cells, 7, 3), 0);
  EXPECT_EQ(BackgroundAt(cells, 72, 3), 0);
}

TEST_F(ScreenFrameTest, ErodeLeftPillarWipesThePillarAColumnAStep) {
  const ScreenCells drawn = Cells();
  ErodeLeftPillar(g, 8);
  EXPECT_EQ(Cells(), drawn) << "the first step changes nothing";

  ErodeLeftPillar(g, 7);
  const ScreenCells eroded = Cells();
  std::set<std::pair<int, int>> changed;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int x = 0; x < kScreenColumns; ++x) {
      const Cell& cell = eroded[static_cast<size_t>(row * kScreenColumns + x)];
      if (cell == drawn[static_cast<size_t>(row * kScreenColumns + x)]) continue;
      changed.insert({x, row});
      EXPECT_EQ(cell.ch, ' ') << x << "," << row;
      EXPECT_EQ(BackgroundAt(eroded, x, row), 0) << x << "," << row;
    }
  }
  // Column 6 of pillar rows 1..3 and 21, column 4 of rows 4 and 20, column 2 of rows 5..19,
  // column 8 of row 22 (pillar row r is screen row r + 2).
  std::set<std::pair<int, int>> expected = {{6, 3}, {6, 4},  {6, 5}, {6, 23},
                                            {4, 6}, {4, 22}, {8, 24}};
  for (int row = 7; row <= 21; ++row) expected.insert({2, row});
  EXPECT_EQ(changed, expected);

  // Down to k = 2 the whole pillar goes but the first two cells of its base.
  for (int k = 6; k >= 2; --k) ErodeLeftPillar(g, k);
  const std::vector<std::string> lines = ScreenLines(Cells());
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(lines[row].substr(0, 9), std::string(9, ' ')) << "row " << row;
    for (int x = 1; x <= 8; ++x) EXPECT_EQ(BackgroundAt(Cells(), x, row), 0) << x << "," << row;
  }
  EXPECT_EQ(lines[24].substr(0, 12), " __      ___");
  // The right pillar stands as it was.
  for (int row = 3; row <= 24; ++row)
    EXPECT_EQ(lines[row].substr(70), ScreenLines(drawn)[row].substr(70));
}

class MessageTest : public GameScreenTest {
 protected:
  MessageTest() { LayOutPanels(); }
};

TEST_F(MessageTest, TypeMessageTypesInTheRaisedBoxOverAFreshCapital) {
  WriteTextPaced(g, g.windows.stripeBox, "    FORWARD   ", 'N', 'w', 7, 1, 0);

  TypeMessage(g, "   BE HAPPY   ", 0);

  EXPECT_EQ(g.places.messageTop, 3);
  EXPECT_EQ(Text(3, 15, 40), "  ____   BE HAPPY   ____  ");
  EXPECT_EQ(Text(4, 21, 34), "__          __");
  // Under the box the capital's top row is all underscores again.
  HideBox(g, g.windows.messageBox, 0);
  EXPECT_EQ(Text(3, 15, 40), "  " + std::string(22, '_') + "  ");
}

TEST_F(MessageTest, AnnounceMessageTypesAboveTheBoardAndLeavesTheTextOnTheBackdrop) {
  struct Case {
    std::string text;
    int clicks;  // characters other than blanks
  };
  const Case cases[] = {{"  DON'T WORRY ", 10}, {"   BE HAPPY   ", 7}, {"    FORWARD   ", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool typedRaised = false;  // the text seen white on black on row 3, in the raised box
    m.OnPresent([&](const ScreenCells& cells, int64_t) {
      if (ScreenText(cells, 3, 21, 34) == c.text && ForegroundAt(cells, 27, 3) == 15 &&
          BackgroundAt(cells, 27, 3) == 0 && ScreenText(cells, 4, 21, 22) == "__") {
        typedRaised = true;
      }
    });
    m.ClearTones();
    const int64_t start = m.NowMs();

    AnnounceMessage(g, c.text);

    EXPECT_TRUE(typedRaised);
    // 50 before typing, 40 a character and a 1 ms click for each letter, 500 and 500 after.
    EXPECT_EQ(m.NowMs() - start, 50 + 14 * 40 + c.clicks + 1000);
    ASSERT_EQ(static_cast<int>(m.Tones().size()), c.clicks);
    EXPECT_TRUE(std::all_of(m.Tones().begin(), m.Tones().end(),
                            [](const Tone& t) { return t.hz == 1000 && t.lengthMs == 1; }));

    // The box is home on rows 4..6 with a black first row; the text stays on the backdrop's top
    // row, black on light grey, between the capital's underscores.
    EXPECT_EQ(g.places.messageTop, 4);
    EXPECT_EQ(Text(3, 15, 40), "  ____" + c.text + "____  ");
    EXPECT_EQ(ScreenColours(Cells(), 21, 3, 34, 3)[0], [] {
      std::string s;
      for (int i = 0; i < 14; ++i) s += "70";
      return s;
    }());
    EXPECT_EQ(Text(4, 21, 34), std::string(14, ' '));
    for (int x = 21; x <= 34; ++x) EXPECT_EQ(BackgroundAt(Cells(), x, 4), 0) << "column " << x;
    EXPECT_EQ(Text(5, 21, 34), "__          __");
    EXPECT_EQ(Text(6, 21, 34), "____      ____");
  }
}

// The banner boxes, opened on row 23 as start-up does, each marked with its name.
class CurtainTest : public GameScreenTest {
 protected:
  CurtainTest() {
    Windows& w = g.windows;
    for (TextBox* box : BannerBoxes(w)) OpenBox(g, *box, 1, 23, 78, 23);
    FrameBox(g, w.backdropBox, 's', 'S', kNoFrameKind, kNoTitle);
    Mark(w.bannerEdgeBox, "HEM");
    Mark(w.bannerRuleBox, "RULE");
    Mark(w.noticeBox, "NOTICE");
    for (int i = 0; i < 7; ++i) Mark(w.titleRowBoxes[i], "TITLE" + std::to_string(i));
    MoveBox(g, w.topBarBox, 1, 1, 78, 1, 0);
    Mark(w.topBarBox, "TOPBAR");
    // The opening screen lets the curtain down to the bottom row.
    g.places.bannerRow = 23;
    LowerBanner(g, 24, 0, 0);
    m.ClearTones();
  }

  void Mark(TextBox& box, const std::string& name) {
    ClearBoxTo(g, box, 'n');
    WriteTextPaced(g, box, name, 'W', 'S', 1, 1, 0);
  }

  // The screen row that shows the marked box, or -1.
  static int RowOf(const ScreenCells& cells, const std::string& name) {
    for (int row = 0; row < kScreenRows; ++row) {
      if (ScreenText(cells, row, 1, static_cast<int>(name.size())) == name) return row;
    }
    return -1;
  }

  // Moves the curtain to hem row r without pauses.
  void PlaceCurtain(int r) {
    if (r < g.places.bannerRow) RaiseBanner(g, r, 0, 0);
    if (r > g.places.bannerRow) LowerBanner(g, r, 0, 0);
    m.ClearTones();
  }

  // The curtain stands with its hem on row r: the title rows 14..8 rows above it, the notice 5
  // above, the rule right above, the backdrop on the other rows, nothing below.
  void ExpectCurtainAt(int r) {
    const ScreenCells cells = Cells();
    EXPECT_EQ(RowOf(cells, "HEM"), r);
    EXPECT_EQ(RowOf(cells, "RULE"), r - 1);
    EXPECT_EQ(RowOf(cells, "NOTICE"), r - 5);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(RowOf(cells, "TITLE" + std::to_string(i)), r - 14 + i);
    EXPECT_EQ(ScreenText(cells, r - 2, 1, 78), std::string(78, ' '));
    EXPECT_EQ(ScreenColours(cells, 40, r - 2, 40, r - 2)[0], "87");
    if (r < 24) {
      EXPECT_EQ(BackgroundAt(cells, 40, r + 1), 0);
    }
  }
};

TEST_F(CurtainTest, TheCurtainRollsARowAStepToItsTarget) {
  struct Roll {
    bool raise;
    int from, target, movePause, stepPause;
    int64_t time;
    bool beep;  // the 500 Hz signal at the bottom
    uint8_t soundOn = 1;
  };
  const Roll rolls[] = {
      {true, 24, 15, 10, 10, 10 * (9 * 10 + 10), false},  // uncovering the requisites dialog
      {false, 15, 24, 3, 3, 10 * (9 * 3 + 3) + 5, true},  // down over the game screen
      {false, 24, 24, 3, 3, 9 * 3 + 3 + 5, true},         // already down: one placement
      {false, 20, 20, 3, 3, 9 * 3 + 3, false},            // at a target above the bottom
      {true, 20, 20, 1, 2, 9 * 1 + 2, false},
      {false, 24, 24, 0, 0, 5, true, 0},  // the signal sounds even with the sound off
  };
  for (const Roll& roll : rolls) {
    SCOPED_TRACE(testing::Message()
                 << (roll.raise ? "raise " : "lower ") << roll.from << " to " << roll.target);
    PlaceCurtain(roll.from);
    g.pacing.soundOn = roll.soundOn;
    std::vector<int> hems;  // the hem's row at every presented screen, repeats dropped
    m.OnPresent([&](const ScreenCells& cells, int64_t) {
      const int hem = RowOf(cells, "HEM");
      if (hems.empty() || hems.back() != hem) hems.push_back(hem);
    });
    const int64_t start = m.NowMs();

    if (roll.raise) {
      RaiseBanner(g, roll.target, roll.movePause, roll.stepPause);
    } else {
      LowerBanner(g, roll.target, roll.movePause, roll.stepPause);
    }

    EXPECT_EQ(m.NowMs() - start, roll.time);
    std::vector<int> expected;
    const int step = roll.target >= roll.from ? 1 : -1;
    for (int r = roll.from; r != roll.target + step; r += step) expected.push_back(r);
    EXPECT_EQ(hems, expected);
    EXPECT_EQ(g.places.bannerRow, roll.target);
    ExpectCurtainAt(roll.target);
    if (roll.beep) {
      ASSERT_EQ(m.Tones().size(), 1u);
      EXPECT_EQ(m.Tones()[0].hz, 500);
      EXPECT_EQ(m.Tones()[0].startMs, start + roll.time - 5);
      EXPECT_EQ(m.Tones()[0].lengthMs, 5);
    } else {
      EXPECT_TRUE(m.Tones().empty());
    }
    EXPECT_TRUE(m.Blinking());
    m.OnPresent(nullptr);
  }
}

TEST_F(CurtainTest, RaisedToTheTopTheCurtainGoesUnderTheTopBar) {
  PlaceCurtain(15);
  const int64_t start = m.NowMs();

  RaiseBanner(g, 1, 2, 2);

  // Fifteen placements, then the bright backgrounds' own pause.
  EXPECT_EQ(m.NowMs() - start, 15 * (9 * 2 + 2) + 100);
  EXPECT_EQ(g.places.bannerRow, 1);
  EXPECT_FALSE(m.Blinking());
  const ScreenCells cells = Cells();
  EXPECT_EQ(ScreenText(cells, 1, 1, 6), "TOPBAR");
  for (int row = 2; row < kScreenRows; ++row) {
    for (int x = 1; x <= 78; ++x) ASSERT_NE(BackgroundAt(cells, x, row), 8) << x << "," << row;
  }
}

TEST_F(CurtainTest, WithoutBannersTheCurtainNeverMoves) {
  g.flow.showBanners = 0;
  const ScreenCells before = Cells();
  const int64_t start = m.NowMs();
  for (bool raise : {false, true}) {
    for (int target : {1, 15, 24}) {
      SCOPED_TRACE(testing::Message() << raise << " " << target);
      if (raise) {
        RaiseBanner(g, target, 10, 10);
      } else {
        LowerBanner(g, target, 3, 3);
      }
      EXPECT_EQ(g.places.bannerRow, 24);
      EXPECT_EQ(Cells(), before);
    }
  }
  EXPECT_EQ(m.NowMs(), start);
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_TRUE(m.Blinking());
}

}  // namespace
}  // namespace temiros
