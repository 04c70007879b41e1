// Sliding a play window across the screen, the way the text boxes slide.
#include "field/play_windows.h"
#include "services/pacing.h"
#include "setup/slide_path.h"

namespace temiros {

void SlideWindow(Game& g, WindowId w, int fromX, int toX, int widthMinus1, int fromY, int toY,
                 int heightMinus1, int pause) {
  if (toX + widthMinus1 > kScreenColumns - 1 || toY + heightMinus1 > kScreenRows - 1) return;
  g.screen.UseWindow(w);
  const std::vector<SlideStep> path = SlidePath(fromX, toX, fromY, toY);
  for (size_t i = 0; i < path.size(); ++i) {
    const SlideStep& step = path[i];
    g.screen.MoveWindow(w, step.x, step.y, step.x + widthMinus1, step.y + heightMinus1);
    if (i + 1 < path.size()) Pause(g, pause);
  }
}

}  // namespace temiros
