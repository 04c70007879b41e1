/*
 * Opens, shows, parks, moves and slides windows through g.screen, leaving the timing to Pause.
 * Calls without a window id, such as ClearWindow, act on the current window, so the intended one
 * must be selected before them. Slides take their successive corners from SlidePath.
 */
#include "widgets/window_ops.h"

#include <vector>

#include "services/pacing.h"
#include "widgets/slide_path.h"

namespace temiros {

WindowId OpenPlainWindow(Game& g, int x1, int y1, int x2, int y2, int colour) {
  const WindowId w = g.screen.OpenWindow(x1, y1, x2, y2, colour, colour);
  g.screen.ClearWindow();
  g.screen.CursorOff();
  g.screen.SetWrap(false);
  return w;
}

void ShowWindowPaused(Game& g, WindowId w, int pause) {
  g.screen.ShowWindow(w);
  Pause(g, pause);
}

void ParkWindow(Game& g, WindowId w, int background, int pause) {
  g.screen.UseWindow(w);
  // Hidden first, so that neither the clearing nor the move to the parking rectangle is seen.
  g.screen.HideWindow(w);
  g.screen.SetBackColor(background);
  g.screen.ClearWindow();
  const Layout& l = g.layout;
  g.screen.MoveWindow(w, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
  Pause(g, pause);
}

void MoveWindowPaused(Game& g, WindowId w, int x1, int y1, int x2, int y2, int pause) {
  g.screen.UseWindow(w);
  g.screen.MoveWindow(w, x1, y1, x2, y2);
  Pause(g, pause);
}

void SlideWindowAlong(Game& g, WindowId w, int fromX, int toX, int widthMinus1, int fromY, int toY,
                      int heightMinus1, int pause) {
  // Tests only the target's right and bottom edges. On 80 columns with widthMinus1 9, toX 70
  // passes and 71 is refused.
  if (toX + widthMinus1 > kScreenColumns - 1 || toY + heightMinus1 > kScreenRows - 1) return;
  g.screen.UseWindow(w);
  const std::vector<SlideStep> path = SlidePath(fromX, toX, fromY, toY);
  for (size_t i = 0; i < path.size(); ++i) {
    const SlideStep& step = path[i];
    g.screen.MoveWindow(w, step.x, step.y, step.x + widthMinus1, step.y + heightMinus1);
    // No pause follows the last step.
    if (i + 1 < path.size()) Pause(g, pause);
  }
}

}  // namespace temiros
