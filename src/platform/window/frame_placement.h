// Where the 720 x 400 screen goes in a window of any size: the largest whole multiple that fits,
// centred on black, or with the aspect option stretched to 4:3 as a monitor of the time showed
// it (720 x 540 per step; the rows then differ in height by up to one pixel).
#pragma once

#include <cstdint>

#include "platform/window/vga_raster.h"

namespace temiros {

inline constexpr int kAspectFrameHeight = kFrameWidth * 3 / 4;  // 540

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest whole scale (at least 1) at which the screen fits in that space.
int LargestScale(int width, int height, bool aspect);

// The screen's rectangle in a window of that size.
PixelRect PlaceFrame(int windowWidth, int windowHeight, bool aspect);

// Copies the source rectangle of the frame (in frame pixels), scaled by nearest neighbour to
// the placement, into 32-bit target pixels (0xRRGGBB with the opaque bits or-ed in); returns
// the target rectangle written, clipped to the target.
PixelRect ScaleFrame(const TextFrame& frame, const PixelRect& placement, const PixelRect& source,
                     uint32_t* target, int targetPitchPixels, int targetWidth, int targetHeight,
                     uint32_t opaque);

}  // namespace temiros
