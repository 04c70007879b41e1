// The position checks of the box operations: bad positions are marked on the screen and buzzed.
#include "widgets/box_checks.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {
namespace {

// The usable screen for writing positions.
constexpr int kUsableLeft = 1, kUsableRight = 78;
constexpr int kUsableTop = 1, kUsableBottom = 24;
constexpr int kBuzzLength = 500;

// The buzz, then the mark at the cursor; the mark's colours stay set.
void MarkFault(Game& g, std::string_view mark, char fg, char bg) {
  PlaySound(g, kToneBuzz, kBuzzLength, 0);
  g.screen.SetTextColor(LetterColour(g, fg));
  g.screen.SetBackColor(LetterColour(g, bg));
  g.screen.PutText(mark);
}

}  // namespace

bool CheckBoxPoint(Game& g, TextBox& box, int x, int y) {
  g.screen.UseWindow(box.window);
  if (x >= kUsableLeft && x <= kUsableRight && y >= kUsableTop && y <= kUsableBottom) {
    return true;
  }
  MarkFault(g, "Er", 'R', 'B');
  return false;
}

bool CheckBoxRect(Game& g, TextBox& box, int x1, int y1, int x2, int y2) {
  // The corners are only marked; a corner off the screen is cut by the window service.
  CheckBoxPoint(g, box, x1, y1);
  CheckBoxPoint(g, box, x2, y2);
  if (x1 <= x2 && y1 <= y2) return true;
  MarkFault(g, "Err", 'B', 'R');
  return false;
}

}  // namespace temiros
