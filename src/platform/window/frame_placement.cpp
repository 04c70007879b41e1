/*
 * Picks a whole-number scale for the text screen, centres it in the window and paints part of a
 * frame into a 32-bit pixel buffer. PlaceFrame turns the window size into a rectangle through
 * LargestScale, and ScaleFrame uses that rectangle to map between frame and target pixels in both
 * directions. No state is kept between calls, so a new window size or aspect setting needs a new
 * placement.
 */
#include "platform/window/frame_placement.h"

#include <algorithm>
#include <array>

namespace temiros {
namespace {

int UnitHeight(bool aspect) { return aspect ? kAspectFrameHeight : kFrameHeight; }

// The first target pixel (from the placement's edge) whose source pixel is at or after s.
int TargetOf(int s, int sourceSize, int targetSize) {
  // Rounds up, to match the rounding down in ScaleFrame's target-to-frame divisions. With 540
  // lines for 400 rows, row 1 starts at (540 + 399) / 400 = 2 and row 2 at 3, so row 0 fills two
  // lines and row 1 only one.
  return (s * targetSize + sourceSize - 1) / sourceSize;
}

}  // namespace

int LargestScale(int width, int height, bool aspect) {
  return std::max(1, std::min(width / kFrameWidth, height / UnitHeight(aspect)));
}

PixelRect PlaceFrame(int windowWidth, int windowHeight, bool aspect) {
  const int scale = LargestScale(windowWidth, windowHeight, aspect);
  PixelRect place;
  place.width = kFrameWidth * scale;
  place.height = UnitHeight(aspect) * scale;
  // Negative when the window is narrower than the frame: 700 pixels give -10, and ScaleFrame clips
  // the overhang.
  place.x = (windowWidth - place.width) / 2;
  place.y = (windowHeight - place.height) / 2;
  return place;
}

PixelRect ScaleFrame(const TextFrame& frame, const PixelRect& placement, const PixelRect& source,
                     uint32_t* target, int targetPitchPixels, int targetWidth, int targetHeight,
                     uint32_t opaque) {
  PixelRect out;
  const int x0 = std::max(0, placement.x + TargetOf(source.x, kFrameWidth, placement.width));
  const int x1 = std::min(
      targetWidth, placement.x + TargetOf(source.x + source.width, kFrameWidth, placement.width));
  const int y0 = std::max(0, placement.y + TargetOf(source.y, kFrameHeight, placement.height));
  const int y1 = std::min(targetHeight, placement.y + TargetOf(source.y + source.height,
                                                               kFrameHeight, placement.height));
  if (x1 <= x0 || y1 <= y0) return out;
  // Frame column c fills the target columns from starts[c] to starts[c + 1]: the runs of the
  // rectangle's columns, the same on every line.
  const int c0 = (x0 - placement.x) * kFrameWidth / placement.width;
  const int c1 = (x1 - 1 - placement.x) * kFrameWidth / placement.width;
  std::array<int, kFrameWidth + 1> starts;
  // The extra start past c1 is where the last column ends; for a source inside the frame c1 is at
  // most 719, so index 720 still fits.
  for (int c = c0; c <= c1 + 1; ++c) {
    starts[static_cast<size_t>(c)] =
        std::clamp(placement.x + TargetOf(c, kFrameWidth, placement.width), x0, x1);
  }
  for (int y = y0; y < y1; ++y) {
    const int sy = (y - placement.y) * kFrameHeight / placement.height;
    const Rgb* from = frame.pixels.data() + static_cast<size_t>(sy) * kFrameWidth;
    uint32_t* to = target + static_cast<size_t>(y) * targetPitchPixels;
    for (int c = c0; c <= c1; ++c) {
      const uint32_t pixel = from[c] | opaque;
      std::fill(to + starts[static_cast<size_t>(c)], to + starts[static_cast<size_t>(c) + 1],
                pixel);
    }
  }
  out.x = x0;
  out.y = y0;
  out.width = x1 - x0;
  out.height = y1 - y0;
  return out;
}

}  // namespace temiros
