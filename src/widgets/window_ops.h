// What text boxes, panels and play windows do alike: open on black, show, park, move and slide.
// The boxes, panels and play windows keep their own operations as thin wrappers over these.
#pragma once

#include "game.h"

namespace temiros {

// Opens a window on x1..x2, y1..y2 in the given colours, clears it, and switches its cursor and
// its line wrap off. It is the current window afterwards.
WindowId OpenPlainWindow(Game& g, int x1, int y1, int x2, int y2, int colour);

// Shows a window over all others, then pauses.
void ShowWindowPaused(Game& g, WindowId w, int pause);

// Hides a window and parks it on the parking rectangle, blank in the background colour given,
// so that showing it again before it is drawn shows nothing old. Then pauses.
void ParkWindow(Game& g, WindowId w, int background, int pause);

// Moves a window (it becomes the current window), then pauses.
void MoveWindowPaused(Game& g, WindowId w, int x1, int y1, int x2, int y2, int pause);

// Slides a window of (widthMinus1 + 1) x (heightMinus1 + 1) cells along SlidePath, pausing
// between steps. A target that would leave the screen slides nothing.
void SlideWindowAlong(Game& g, WindowId w, int fromX, int toX, int widthMinus1, int fromY, int toY,
                      int heightMinus1, int pause);

}  // namespace temiros
