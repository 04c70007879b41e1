#include "frame/create_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "field/play_windows.h"
#include "frame/texts.h"
#include "support/banner_boxes.h"
#include "support/laid_out_game.h"
#include "support/screen_text.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

class CreateWindowsTest : public LaidOutGameTest {
 protected:
  // Every parked window in the order it is created.
  std::vector<WindowId> ParkedWindows() {
    Windows& w = g.windows;
    return {
        w.leftPillarBox.window, w.stripeBox.window,    w.rightPillarBox.window, w.topBarBox.window,
        w.subBarBox.window,     w.bottomBarBox.window, w.requisitesBox.window,  w.escWindow,
        w.lastWindow,           w.bigLeftWindow,       w.bigRightWindow,        w.clockFrameWindow,
        w.kolBox.window,        w.blankBox.window,     w.barBox.window,         w.pointsBox.window,
        w.scoreBox.window,      w.boardWindow,         w.cornerWindow,          w.reserveWindow,
        w.carrierWindow,        w.messageBox.window,   w.indicatorBox.window};
  }

  // Brings a banner box to the top and returns row 23 as text, with the colours of the row.
  std::string BannerRow(TextBox& box, std::string* colours = nullptr) {
    ShowBox(g, box, 0);
    const ScreenCells cells = g.screen.Compose();
    if (colours != nullptr) *colours = ScreenColours(cells, 1, 23, 78, 23)[0];
    return ScreenText(cells, 23, 1, 78);
  }

  const ScreenCells blank = g.screen.Compose();
};

TEST_F(CreateWindowsTest, EveryWindowIsCreatedOnceOnTheParkingRectangleInOrder) {
  CreateWindows(g);

  std::vector<WindowId> all = ParkedWindows();
  all.push_back(g.windows.spareTextBox1.window);
  for (TextBox* box : BannerBoxes(g.windows)) all.push_back(box->window);
  EXPECT_EQ(all.size(), 35u);
  EXPECT_EQ(std::set<WindowId>(all.begin(), all.end()).size(), all.size());
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), 0);
  for (int i = 7; i < 11; ++i) EXPECT_EQ(g.windows.titleRowBoxes[i].window, 0) << i;

  // Each parked window gets a letter at its first cell, and two more that only a window with
  // line wrap on would carry into its second row; the windows are then taken off one by one
  // from the top, so each letter shows in turn when the parking rectangle is stacked in the
  // order of creation. A frame on any of them would hide the letters, and none shows a cursor.
  std::vector<WindowId> parked = ParkedWindows();
  parked.push_back(g.windows.spareTextBox1.window);
  for (size_t i = 0; i < parked.size(); ++i) {
    g.screen.UseWindow(parked[i]);
    g.screen.GotoXY(1, 1);
    g.screen.PutText(std::string(1, static_cast<char>('A' + i)) + "xz");
  }
  for (size_t i = parked.size(); i-- > 0;) {
    g.screen.UseWindow(parked[i]);
    EXPECT_FALSE(g.screen.Cursor().visible) << "window " << i;
    const ScreenCells cells = g.screen.Compose();
    EXPECT_EQ(ScreenText(cells, 20, 74, 75), std::string(1, static_cast<char>('A' + i)) + "x");
    EXPECT_EQ(ScreenText(cells, 21, 74, 75), "  ") << "window " << i;
    g.screen.HideWindow(parked[i]);
  }
  EXPECT_EQ(ScreenText(g.screen.Compose(), 20, 74, 75), "  ");
}

TEST_F(CreateWindowsTest, NoPlayWindowShowsAFrameWhenMovedOntoTheGameScreen) {
  CreateWindows(g);
  const Windows& w = g.windows;
  const WindowId playWindows[] = {w.boardWindow, w.cornerWindow, w.reserveWindow, w.carrierWindow};
  for (WindowId window : playWindows) {
    SCOPED_TRACE(window);
    PlaceWindow(g, window, 21, 7, 34, 21, 0);
    ShowPlayWindow(g, window);
    const ScreenCells cells = g.screen.Compose();
    for (int row = 7; row <= 21; ++row) {
      EXPECT_EQ(ScreenText(cells, row, 21, 34), std::string(14, ' ')) << "row " << row;
      EXPECT_EQ(ScreenColours(cells, 21, row, 34, row)[0], Repeat("00", 14)) << "row " << row;
    }
    HidePlayWindow(g, window);
  }
}

TEST_F(CreateWindowsTest, TheBannerBoxesHoldTheCurtain) {
  CreateWindows(g);
  Windows& w = g.windows;
  const std::string sides = std::string(8, ' ');
  std::string colours;

  // Before anything moves, row 23 shows the last box made: the curtain, light grey on dark grey.
  const ScreenCells made = g.screen.Compose();
  EXPECT_EQ(ScreenText(made, 23, 0, 79), std::string(80, ' '));
  EXPECT_EQ(ScreenColours(made, 0, 23, 79, 23)[0], "00" + Repeat("87", 78) + "00");
  for (int row = 0; row < kScreenRows; ++row) {
    if (row == 23) continue;
    EXPECT_EQ(ScreenColours(made, 0, row, 79, row)[0], Repeat("00", 80)) << "row " << row;
  }

  EXPECT_EQ(BannerRow(w.bannerEdgeBox, &colours), Repeat("‼", 78));
  EXPECT_EQ(colours, Repeat("0F", 78));
  EXPECT_EQ(BannerRow(w.bannerRuleBox, &colours), std::string(78, '_'));
  EXPECT_EQ(colours, Repeat("87", 78));
  EXPECT_EQ(BannerRow(w.backdropBox, &colours), std::string(78, ' '));
  EXPECT_EQ(colours, Repeat("87", 78));

  // The title rows fill columns 9..70, black lower half blocks on dark grey; the accents make a
  // little white, blue and red flag on rows 5 and 6.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    std::string picture, pictureColours;
    for (int x = 9; x <= 70; ++x) {
      const bool accent = (i == 4 || i == 5) && x >= 43 && x <= 46;
      picture += accent || kTitlePicture[i][x - 9] == '#' ? "▄" : " ";
      pictureColours += !accent ? "80" : i == 4 ? "8F" : "9C";
    }
    EXPECT_EQ(BannerRow(w.titleRowBoxes[i], &colours), sides + picture + sides);
    EXPECT_EQ(colours, Repeat("80", 8) + pictureColours + Repeat("80", 8));
  }

  EXPECT_EQ(BannerRow(w.noticeBox, &colours), sides + std::string(kNoticeLine) + sides);
  EXPECT_EQ(colours, Repeat("80", 8) + Repeat("8F", 62) + Repeat("80", 8));
}

TEST_F(CreateWindowsTest, WithoutBannersNoBannerBoxExists) {
  g.flow.showBanners = 0;
  CreateWindows(g);

  for (WindowId window : ParkedWindows()) EXPECT_NE(window, 0);
  EXPECT_EQ(g.windows.spareTextBox1.window, 0);
  for (TextBox* box : BannerBoxes(g.windows)) EXPECT_EQ(box->window, 0);
  EXPECT_EQ(g.screen.Compose(), blank);
}

TEST_F(CreateWindowsTest, CloseWindowsLeavesTheScreenAsItWasAtStart) {
  for (uint8_t showBanners : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(showBanners));
    g.flow.showBanners = showBanners;
    CreateWindows(g);
    // Something on the screen: a framed box and a shown play window.
    Windows& w = g.windows;
    MoveBox(g, w.scoreBox, 6, 18, 16, 20, 0);
    ShowBox(g, w.scoreBox, 0);
    FrameBox(g, w.scoreBox, 'W', 'R', kDoubleFrameKind, " SCORE ");
    PlaceWindow(g, w.boardWindow, 21, 7, 34, 21, 0);
    PaintWindow(g, w.boardWindow, 'w');
    ShowPlayWindow(g, w.boardWindow);
    ASSERT_NE(g.screen.Compose(), blank);

    CloseWindows(g);

    EXPECT_EQ(g.screen.Compose(), blank);
    for (WindowId window : ParkedWindows()) EXPECT_EQ(window, 0);
    for (TextBox* box : BannerBoxes(g.windows)) EXPECT_EQ(box->window, 0);
    EXPECT_EQ(w.spareTextBox1.window, 0);
  }
}

}  // namespace
}  // namespace temiros
