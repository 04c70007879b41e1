// The play windows and the drawing of board cells into them.
#include "field/play_windows.h"

#include "platform/glyphs.h"
#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/window_ops.h"

namespace temiros {
void CreatePlayWindow(Game& g, WindowId& handle, int x1, int y1, int x2, int y2, int noFrame) {
  const int black = ColourOfLetter(g, 'N', false);
  handle = OpenPlainWindow(g, x1, y1, x2, y2, black);
  if (noFrame == 0) g.screen.SetFrame(handle, kSingleFrame, black, black);
}

void DrawCell(Game& g, WindowId w, int column, int row, int colour, uint8_t glyph1,
              uint8_t glyph2) {
  // Lets callers pass rows above the top, as MovePiece does when it blanks pieceRow + 3 for a
  // piece still at the top.
  if (!IsBoardCell(column, row)) return;
  g.screen.UseWindow(w);
  g.screen.GotoXY(CellWindowX(column), CellWindowY(row));
  // A full block hides this background, while the dots of the landing mark leave it visible around
  // them.
  g.screen.SetBackColor(kEmptyCell);
  g.screen.SetTextColor(colour);
  g.screen.PutChar(glyph1);
  g.screen.PutChar(glyph2);
}

void PaintWindow(Game& g, WindowId w, int8_t letter) {
  g.screen.UseWindow(w);
  // Set before clearing, which fills the window with the current background.
  g.screen.SetBackColor(ColourOfLetter(g, letter, false));
  g.screen.ClearWindow();
}

void ShowPlayWindow(Game& g, WindowId w) {
  // The window also becomes the current one, not just visible.
  g.screen.UseWindow(w);
  g.screen.ShowWindow(w);
}

void HidePlayWindow(Game& g, WindowId w) {
  g.screen.UseWindow(w);
  g.screen.HideWindow(w);
}

void PlaceWindow(Game& g, WindowId w, int x1, int y1, int x2, int y2, int pause) {
  MoveWindowPaused(g, w, x1, y1, x2, y2, pause);
}

void DrawReserveCell(Game& g, WindowId w, int8_t code, int x, int y) {
  g.screen.UseWindow(w);
  g.screen.SetTextColor(GameColourOf(g, code));
  g.screen.GotoXY(x, y);
  g.screen.PutChar(kFullBlock);
  g.screen.PutChar(kFullBlock);
}

void SlideWindow(Game& g, WindowId w, int fromX, int toX, int widthMinus1, int fromY, int toY,
                 int heightMinus1, int pause) {
  SlideWindowAlong(g, w, fromX, toX, widthMinus1, fromY, toY, heightMinus1, pause);
}

}  // namespace temiros
