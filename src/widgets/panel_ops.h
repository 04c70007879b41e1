// The status panels: plain windows that are opened, framed, cleared, coloured, blinked and moved.
//
// Every operation makes its panel the current window first. Colours are grey colour letters
// ('N', 'n', 'w', 'W'); a letter 0 stands for the default of the drawing state (digitTextLetter
// for text, digitBackLetter for backgrounds). Pauses are paced pauses, not forced.
#pragma once

#include <string_view>

#include "game.h"

namespace temiros {

// Frame kinds of FramePanel; other kinds leave the frame as it is.
inline constexpr int kSingleFramePanel = 1;
inline constexpr int kDoubleFramePanel = 2;

// Title places of FramePanel: 0 top centre, 1 top right, 2 bottom right; others set no title.
inline constexpr int kTitleTopCentre = 0;
inline constexpr int kTitleTopRight = 1;
inline constexpr int kTitleBottomRight = 2;

// A title that starts with this character means "no title" (FramePanel keeps the old one).
inline constexpr char kKeepTitle = 27;

// Opens the panel's window black on black, cleared, cursor off, wrap off; stores it in panel.
void OpenPanel(Game& g, WindowId& panel, int x1, int y1, int x2, int y2);
void ShowPanel(Game& g, WindowId panel, int pause);
// Hides the panel, clears it to black and parks it on the parking rectangle.
void HidePanel(Game& g, WindowId panel, int pause);
void FramePanel(Game& g, WindowId panel, int kind, char fg, char bg, std::string_view title,
                int place);
void ClearPanelTo(Game& g, WindowId panel, char back);
void SetPanelColours(Game& g, WindowId panel, char text, char back);
// Shows the panel black on light grey with a single light-grey-on-black frame and the title.
void ShowMessagePanel(Game& g, WindowId panel, std::string_view title, int pause);
// Flips the blink phase and draws the single frame black on light grey (1) or white on black (0).
void BlinkPanelFrame(Game& g, WindowId panel, int pause);
// Double frame black on white and a short beep followed by gap.
void AlarmPanelFrame(Game& g, WindowId panel, int gap);
void MovePanel(Game& g, WindowId panel, int x1, int y1, int x2, int y2, int pause);

}  // namespace temiros
