// Creating, framing, clearing, showing, hiding and moving text boxes.
#include <algorithm>

#include "services/colour_sequence.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "services/random.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/window_ops.h"

namespace temiros {

// Must run before the other box operations, which reach the window through the handle stored here.
// Text and background both start as 'N', so writing stays invisible until colours are set.
void OpenBox(Game& g, TextBox& box, int x1, int y1, int x2, int y2) {
  box.window = OpenPlainWindow(g, x1, y1, x2, y2, LetterColour(g, 'N'));
}

void FrameBox(Game& g, TextBox& box, char fg, char bg, int frameKind, std::string_view title) {
  g.screen.UseWindow(box.window);
  // Colours come before the clear, which fills with the chosen background, and before
  // PaintBoxFrame, which reads the frameFg and frameBg stored here.
  ChooseBoxColours(g, box, fg, bg);
  g.screen.ClearWindow();
  PaintBoxFrame(g, box, fg, bg, frameKind, title);
}

void ChooseBoxColours(Game& g, TextBox& box, char fg, char bg) {
  g.screen.UseWindow(box.window);
  // A new pair replaces the stored frame colours on every call, even when both letters are given.
  // kKeepColour therefore selects this new pair here, not the window's current colours.
  const GameColour frame = RandomGameColour(g);
  box.frameBg = frame.colour;
  box.frameFg = frame.contrast;
  g.screen.SetTextColor(fg == kKeepColour ? box.frameFg : LetterColour(g, fg));
  g.screen.SetBackColor(bg == kKeepColour ? box.frameBg : LetterColour(g, bg));
}

void PaintBoxFrame(Game& g, TextBox& box, char fg, char bg, int frameKind, std::string_view title) {
  g.screen.UseWindow(box.window);
  // This return also skips the title, so a box without a frame gets none.
  if (frameKind != kSingleFrameKind && frameKind != kDoubleFrameKind) return;
  const int frameFg = fg == kKeepColour ? box.frameFg : LetterColour(g, fg);
  const int frameBg = bg == kKeepColour ? box.frameBg : LetterColour(g, bg);
  g.screen.SetFrame(box.window, frameKind == kSingleFrameKind ? kSingleFrame : kDoubleFrame,
                    frameFg, frameBg);
  // The empty test guards front(), which is undefined on an empty string. An empty title is still
  // passed on to SetTitle.
  if (title.empty() || title.front() != kKeepColour) g.screen.SetTitle(box.window, title, 2);
}

void ClearBox(Game& g, TextBox& box) {
  g.screen.UseWindow(box.window);
  g.screen.ClearWindow();
}

void ClearBoxTo(Game& g, TextBox& box, char bg) {
  g.screen.UseWindow(box.window);
  g.screen.SetBackColor(LetterColour(g, bg));
  g.screen.ClearWindow();
}

void ShowBox(Game& g, TextBox& box, int pause) { ShowWindowPaused(g, box.window, pause); }

void HideBox(Game& g, TextBox& box, int pause) {
  ParkWindow(g, box.window, LetterColour(g, 'N'), pause);
}

void MoveBox(Game& g, TextBox& box, int x1, int y1, int x2, int y2, int pause) {
  g.screen.UseWindow(box.window);
  // Only a reversed rectangle stops here, skipping both move and pause. A corner out of range is
  // marked and buzzed, yet the move goes on.
  if (!CheckBoxRect(g, box, x1, y1, x2, y2)) return;
  g.screen.MoveWindow(box.window, x1, y1, x2, y2);
  Pause(g, pause);
}

void MoveBoxRows(Game& g, TextBox& box, int y1, int y2, int pause) {
  const Layout& l = g.layout;
  // Rows above bannerTop are pulled down to it: with bannerTop 3, rows 1..5 become 3..5. MoveBox
  // gets pause 0 because the real pause follows below, and so happens even if the move is refused.
  MoveBox(g, box, l.bannerLeft, std::max<int>(y1, l.bannerTop), l.bannerRight,
          std::max<int>(y2, l.bannerTop), 0);
  Pause(g, pause);
}

void SlideBox(Game& g, TextBox& box, int fromX, int toX, int width, int fromY, int toY, int height,
              int pause) {
  g.screen.UseWindow(box.window);
  // Width and height are one less than the cell counts, so width 9 covers ten columns.
  SlideWindowAlong(g, box.window, fromX, toX, width, fromY, toY, height, pause);
}

}  // namespace temiros
