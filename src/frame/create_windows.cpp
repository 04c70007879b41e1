/*
 * Opens the game's windows and text boxes on a common parking rectangle, and the boxes of the
 * banner curtain on the row above its bottom edge, and closes them again. CreateWindows and
 * CloseWindows walk the same lists, so what is added to a list is both opened and closed. The
 * lists hold pointers into g.windows, so the new handles end up there. The curtain is opened and
 * filled only when showBanners is not 0.
 */
#include "frame/create_windows.h"

#include <vector>

#include "field/play_windows.h"
#include "frame/texts.h"
#include "platform/glyphs.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/panel_ops.h"

namespace temiros {
namespace {

std::vector<TextBox*> ParkedBoxesFirst(Windows& w) {
  return {&w.leftPillarBox, &w.stripeBox,    &w.rightPillarBox, &w.topBarBox,
          &w.subBarBox,     &w.bottomBarBox, &w.requisitesBox};
}

std::vector<WindowId*> Panels(Windows& w) {
  return {&w.escWindow, &w.lastWindow, &w.bigLeftWindow, &w.bigRightWindow, &w.clockFrameWindow};
}

std::vector<TextBox*> ParkedBoxesSecond(Windows& w) {
  return {&w.kolBox, &w.blankBox, &w.barBox, &w.pointsBox, &w.scoreBox};
}

std::vector<WindowId*> PlayWindows(Windows& w) {
  return {&w.boardWindow, &w.cornerWindow, &w.reserveWindow, &w.carrierWindow};
}

// The boxes of the banner curtain, in the order they are created.
std::vector<TextBox*> BannerBoxes(Windows& w) {
  std::vector<TextBox*> boxes = {&w.bannerEdgeBox, &w.bannerRuleBox};
  for (int i = 0; i < kLayout.titleRowCount; ++i) boxes.push_back(&w.titleRowBoxes[i]);
  boxes.push_back(&w.noticeBox);
  boxes.push_back(&w.backdropBox);
  return boxes;
}

// The curtain's contents: the backdrop, the hem, the rule, the block-letter title with its two
// accents, and the notice line.
void FillBanner(Game& g) {
  Windows& w = g.windows;
  FrameBox(g, w.backdropBox, 's', 'S', kNoFrameKind, kNoTitle);
  RepeatCharColoured(g, w.bannerEdgeBox, kHemGlyph, g.layout.bannerWidth, 'W', 'N', 1, 1, 0);
  RepeatCharColoured(g, w.bannerRuleBox, '_', g.layout.bannerWidth, 'w', 'S', 1, 1, 0);
  for (int i = 0; i < g.layout.titleRowCount; ++i) {
    ClearBoxTo(g, w.titleRowBoxes[i], 'n');
    WriteTextPaced(g, w.titleRowBoxes[i], TitleRow(i), 'N', 'S', 9, 1, 0);
  }
  // The accents are written over columns 43 to 46 of title rows 4 and 5, so they must follow the
  // loop that clears the rows, and titleRowCount must be at least 6.
  RepeatCharColoured(g, w.titleRowBoxes[4], kLowerHalfBlock, 4, 'W', 'S', 43, 1, 0);
  RepeatCharColoured(g, w.titleRowBoxes[5], kLowerHalfBlock, 4, 'r', 'b', 43, 1, 0);
  ClearBoxTo(g, w.noticeBox, 'n');
  WriteTextPaced(g, w.noticeBox, kNoticeLine, 'W', 'S', 9, 1, 0);
}

}  // namespace

void CreateWindows(Game& g) {
  Windows& w = g.windows;
  const Layout& l = g.layout;
  auto park = [&](TextBox* box) {
    OpenBox(g, *box, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
  };
  for (TextBox* box : ParkedBoxesFirst(w)) park(box);
  for (WindowId* panel : Panels(w)) {
    OpenPanel(g, *panel, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
  }
  for (TextBox* box : ParkedBoxesSecond(w)) park(box);
  for (WindowId* window : PlayWindows(w)) {
    CreatePlayWindow(g, *window, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom, 0);
  }
  park(&w.messageBox);
  park(&w.indicatorBox);
  // Without banners, spareTextBox1 and the curtain's boxes stay unopened; CloseWindows still
  // visits them and relies on their handles being 0.
  if (g.flow.showBanners == 0) return;

  park(&w.spareTextBox1);
  int row = l.bannerBottom - 1;
  // Top and bottom are the same row, so each box starts one line high, all on top of one another.
  for (TextBox* box : BannerBoxes(w)) OpenBox(g, *box, l.bannerLeft, row, l.bannerRight, row);
  FillBanner(g);
}

void CloseWindows(Game& g) {
  Windows& w = g.windows;
  auto close = [&](WindowId& window) {
    if (window != 0) g.screen.CloseWindow(window);
    // Zeroed so that a second call passes over the window.
    window = 0;
  };
  for (WindowId* window : PlayWindows(w)) close(*window);
  for (WindowId* panel : Panels(w)) close(*panel);
  std::vector<TextBox*> boxes = ParkedBoxesFirst(w);
  for (TextBox* box : ParkedBoxesSecond(w)) boxes.push_back(box);
  // These boxes are in no list, so each one parked singly in CreateWindows has to be named here
  // too.
  boxes.push_back(&w.messageBox);
  boxes.push_back(&w.indicatorBox);
  boxes.push_back(&w.spareTextBox1);
  for (TextBox* box : BannerBoxes(w)) boxes.push_back(box);
  for (TextBox* box : boxes) close(box->window);
}

}  // namespace temiros
