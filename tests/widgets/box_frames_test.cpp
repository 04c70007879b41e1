/*
 * Checks frames, colours, hiding and stacking of text boxes by reading the composed screen.
 * FrameBox clears the box in its colours and draws frame and title, while PaintBoxFrame leaves the
 * inside alone. Colours passed as kKeepColour are taken from the frame colours kept in the box, so
 * several tests compare the screen with box.frameBg and box.frameFg.
 */
#include <algorithm>

#include "support/box_fixture.h"

namespace temiros {
namespace {

using BoxFramesTest = BoxTest;

TEST_F(BoxFramesTest, FrameBoxDrawsFrameTitleAndInsideInTheGivenColours) {
  OpenBox(g, box, 22, 17, 58, 23);
  ShowBox(g, box, 0);
  FrameBox(g, box, 'Y', 'b', kDoubleFrameKind, " REQUISITS of ZURI ");
  const ScreenCells cells = Cells();
  // ScreenText takes the row first and then two columns; ScreenColours below takes left, top,
  // right, bottom.
  EXPECT_EQ(ScreenText(cells, 23, 22, 24), "╚══");
  EXPECT_NE(ScreenText(cells, 17, 22, 58).find("═ REQUISITS of ZURI ═"), std::string::npos);
  EXPECT_EQ(ScreenText(cells, 17, 22, 22), "╔");
  // Frame and inside are yellow on light blue.
  EXPECT_EQ(ScreenColours(cells, 22, 17, 23, 18), (std::vector<std::string>{"9E9E", "9E9E"}));
}

TEST_F(BoxFramesTest, EscLettersTakeTheRandomFrameColours) {
  OpenBox(g, box, 10, 5, 20, 9);
  ShowBox(g, box, 0);
  FrameBox(g, box, kKeepColour, kKeepColour, kSingleFrameKind, kNoTitle);
  // The choice is random, so the test accepts any of these six backgrounds and then holds the
  // screen to the one stored in the box.
  const int gameColours[] = {9, 2, 11, 12, 5, 14};
  EXPECT_NE(std::find(std::begin(gameColours), std::end(gameColours), box.frameBg),
            std::end(gameColours));
  // Backgrounds 11 and 14 get black ink, the other four white.
  const bool dark = box.frameBg == 11 || box.frameBg == 14;
  EXPECT_EQ(box.frameFg, dark ? 0 : 15);

  const ScreenCells cells = Cells();
  EXPECT_EQ(ScreenText(cells, 5, 10, 20), "┌─────────┐");  // no title
  EXPECT_EQ(BackgroundAt(cells, 10, 5), box.frameBg);
  EXPECT_EQ(ForegroundAt(cells, 10, 5), box.frameFg);
  // The inside is cleared in the frame colours and text goes on in them.
  WriteText(g, box, "x", 1, 1, kKeepColour, kKeepColour);
  EXPECT_EQ(BackgroundAt(Cells(), 11, 6), box.frameBg);
  EXPECT_EQ(ForegroundAt(Cells(), 11, 6), box.frameFg);
}

TEST_F(BoxFramesTest, PaintBoxFrameMixesGivenAndFrameColours) {
  OpenBox(g, box, 10, 5, 20, 9);
  ShowBox(g, box, 0);
  FrameBox(g, box, 'W', 'N', kSingleFrameKind, kNoTitle);
  // The ink is given, so it becomes 4; the paper is not, so it comes from box.frameBg.
  PaintBoxFrame(g, box, 'R', kKeepColour, kDoubleFrameKind, "T");
  const ScreenCells cells = Cells();
  // The box spans columns 10 to 20, so a title of one letter stands in the middle, at column 15.
  EXPECT_EQ(ScreenText(cells, 5, 14, 16), "═T═");
  EXPECT_EQ(ForegroundAt(cells, 10, 5), 4);
  EXPECT_EQ(BackgroundAt(cells, 10, 5), box.frameBg);
  // The inside keeps the colours FrameBox cleared it in.
  EXPECT_EQ(BackgroundAt(cells, 11, 6), 0);
}

TEST_F(BoxFramesTest, FrameKindZeroDrawsNothingNotEvenTheTitle) {
  Open(10, 5, 20, 9);
  const ScreenCells before = Cells();
  PaintBoxFrame(g, box, 'W', 'R', kNoFrameKind, "TITLE");
  // Nothing at all may change, colours included, so the whole screen is compared.
  EXPECT_EQ(Cells(), before);

  // FrameBox still clears with kind 0: even the edge cells, where a frame would stand, become red
  // blanks.
  FrameBox(g, box, 'W', 'R', kNoFrameKind, "TITLE");
  const ScreenCells cells = Cells();
  EXPECT_EQ(ScreenText(cells, 5, 10, 20), std::string(11, ' '));
  EXPECT_EQ(BackgroundAt(cells, 10, 5), 4);
}

TEST_F(BoxFramesTest, HideBoxParksTheBoxBlankAndBlack) {
  Open(10, 5, 14, 7);
  WriteText(g, box, "abc", 1, 1, 'W', 'R');
  // The clock starts at 0, so the check below sees just this pause of 20 ms.
  HideBox(g, box, 20);
  EXPECT_EQ(m.NowMs(), 20);
  EXPECT_EQ(Cells(), ScreenCells{}) << "nothing shows while the box is hidden";

  // Showing the box again reveals where it was parked: two columns by two rows at (74, 20).
  ShowBox(g, box, 0);
  // Keeping the paper colour shows that hiding left it black, so the wanted cells are 0F.
  WriteText(g, box, "Q", 1, 1, 'W', kKeepColour);
  const ScreenCells cells = Cells();
  EXPECT_EQ(ScreenText(cells, 20, 74, 75), "Q ");
  EXPECT_EQ(ScreenText(cells, 21, 74, 75), "  ");
  EXPECT_EQ(ScreenColours(cells, 74, 20, 75, 21), (std::vector<std::string>{"0F0F", "0F0F"}));
  EXPECT_EQ(ScreenText(cells, 5, 10, 14), "     ");
}

TEST_F(BoxFramesTest, ShowBoxPutsTheBoxOnTopAndPauses) {
  TextBox other;
  Open(10, 5, 14, 7, 'Y');
  // The boxes share columns 12 to 14. The second one opens above the first, so column 12 turns
  // red, 4, until ShowBox brings the yellow box, 14, back on top.
  OpenBox(g, other, 12, 5, 16, 7);
  ClearBoxTo(g, other, 'R');
  EXPECT_EQ(BackgroundAt(Cells(), 12, 5), 4);
  ShowBox(g, box, 15);
  EXPECT_EQ(BackgroundAt(Cells(), 12, 5), 14);
  EXPECT_EQ(m.NowMs(), 15);
}

}  // namespace
}  // namespace temiros
