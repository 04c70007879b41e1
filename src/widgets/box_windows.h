// Text boxes: the framed or plain windows most screens are drawn into.
//
// Every operation first makes the box's window the current window. Rectangles are absolute
// screen cells (0-based, inclusive); writing positions are 1-based inside the frame. Colour
// arguments are colour letters ('N', 'W', 'w', 'R', ...) or colour numbers 0..15; kKeepColour in
// place of a letter keeps the current colour (or takes the box's frame colour when framing).
// Texts are code page 437 bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "game.h"

namespace temiros {

// In place of a colour letter: keep the current colour, or use the box's frame colour.
inline constexpr char kKeepColour = 0x1B;
// A title that begins with kKeepColour draws no title.
inline constexpr std::string_view kNoTitle = "\x1B";

// Frame kinds of FrameBox and PaintBoxFrame.
inline constexpr int kNoFrameKind = 0;
inline constexpr int kSingleFrameKind = 1;
inline constexpr int kDoubleFrameKind = 2;

// Creation, frame and colours.
void OpenBox(Game& g, TextBox& box, int x1, int y1, int x2, int y2);
void FrameBox(Game& g, TextBox& box, char fg, char bg, int frameKind, std::string_view title);
void ChooseBoxColours(Game& g, TextBox& box, char fg, char bg);
void PaintBoxFrame(Game& g, TextBox& box, char fg, char bg, int frameKind, std::string_view title);

// Clearing, showing and hiding.
void ClearBox(Game& g, TextBox& box);
void ClearBoxTo(Game& g, TextBox& box, char bg);
void ShowBox(Game& g, TextBox& box, int pause);
void HideBox(Game& g, TextBox& box, int pause);

// Moving and sliding.
void MoveBox(Game& g, TextBox& box, int x1, int y1, int x2, int y2, int pause);
void MoveBoxRows(Game& g, TextBox& box, int y1, int y2, int pause);
void SlideBox(Game& g, TextBox& box, int fromX, int toX, int width, int fromY, int toY, int height,
              int pause);

}  // namespace temiros
