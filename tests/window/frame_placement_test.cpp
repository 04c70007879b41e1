/*
 * Checks where the 720 x 400 text frame is placed in a window and how its pixels are scaled into
 * the window's buffer. PlaceFrame picks the rectangle, and ScaleFrame draws a part of the frame
 * into it and returns the target rectangle it covered. The scaling tests give each frame pixel a
 * value that tells its position, so a target pixel reveals where it was copied from. Buffers are
 * filled with 0xDEAD beforehand to show what was left untouched.
 */
#include "platform/window/frame_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace temiros {
namespace {

struct PlaceCase {
  int width;
  int height;
  // When set, a frame at scale 1 is 540 lines high instead of 400, which makes 720 x 540, a 4:3
  // picture.
  bool aspect;
  PixelRect want;
};

// At 3840 x 2160 the width allows 5.33 and the height 5.4, so the scale is 5 and the frame 3600 x
// 2000. An odd rest is rounded down: (1439 - 720) / 2 gives 359. The scale does not drop below 1,
// so a 600 x 300 window gets a negative offset and cuts the frame off.
TEST(FramePlacement, TheLargestWholeScaleCentredOnBlack) {
  constexpr PlaceCase kCases[] = {
      {720, 400, false, {0, 0, 720, 400}},        {1439, 799, false, {359, 199, 720, 400}},
      {1440, 800, false, {0, 0, 1440, 800}},      {1920, 1080, false, {240, 140, 1440, 800}},
      {3840, 2160, false, {120, 80, 3600, 2000}}, {600, 300, false, {-60, -50, 720, 400}},
      {1920, 1080, true, {240, 0, 1440, 1080}},   {1024, 768, true, {152, 114, 720, 540}},
  };
  for (const PlaceCase& c : kCases) {
    const PixelRect got = PlaceFrame(c.width, c.height, c.aspect);
    EXPECT_EQ(got.x, c.want.x) << c.width << " x " << c.height;
    EXPECT_EQ(got.y, c.want.y) << c.width << " x " << c.height;
    EXPECT_EQ(got.width, c.want.width) << c.width << " x " << c.height;
    EXPECT_EQ(got.height, c.want.height) << c.width << " x " << c.height;
  }
  EXPECT_EQ(LargestScale(1366, 768, false), 1);
  EXPECT_EQ(LargestScale(2560, 1440, false), 3);
  // The taller picture lowers the scale: 1440 / 540 is 2.67, where 1440 / 400 is 3.6.
  EXPECT_EQ(LargestScale(2560, 1440, true), 2);
}

// A frame whose every pixel names its own place.
TextFrame NumberedFrame() {
  TextFrame frame;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      // Ten bits are enough for x, since 720 is below 1024; p & 0x3FF gives x back and p >> 10
      // gives y.
      frame.pixels[static_cast<size_t>(y) * kFrameWidth + x] = static_cast<Rgb>(y << 10 | x);
    }
  }
  return frame;
}

TEST(FramePlacement, ScalingCopiesEachPixelToAWholeBlockAndPartsMatchTheWhole) {
  const TextFrame frame = NumberedFrame();
  for (bool aspect : {false, true}) {
    const int width = 1600;
    const int height = 1200;
    const PixelRect place = PlaceFrame(width, height, aspect);
    std::vector<uint32_t> whole(static_cast<size_t>(width) * height, 0xDEAD);
    const PixelRect all = ScaleFrame(frame, place, {0, 0, kFrameWidth, kFrameHeight}, whole.data(),
                                     width, width, height, 0);
    EXPECT_EQ(all.width, place.width);
    EXPECT_EQ(all.height, place.height);
    // Every frame row and column shows, in order, and the rows are one size or one pixel more.
    std::vector<int> rowHeights(kFrameHeight, 0);
    for (int y = place.y; y < place.y + place.height; ++y) {
      const uint32_t p = whole[static_cast<size_t>(y) * width + place.x];
      // Reads one pixel of each target row, at the left edge of the picture, and counts how many
      // target rows show each frame row.
      ++rowHeights[p >> 10];
    }
    // Without the aspect 800 / 400 makes every row 2 high. With it 1080 / 400 leaves 280 over, so
    // 280 rows are 3 high and 120 are 2.
    const int base = place.height / kFrameHeight;
    for (int h : rowHeights) {
      EXPECT_TRUE(h == base || h == base + 1) << (aspect ? "4:3, " : "") << "row of " << h;
    }
    EXPECT_EQ(whole[static_cast<size_t>(place.y - 1) * width + place.x], 0xDEADu);
    // A cell drawn on its own lands on exactly the same pixels.
    std::vector<uint32_t> part(whole.size(), 0xDEAD);
    const PixelRect cell{17 * kCellWidth, 11 * kCellHeight, kCellWidth, kCellHeight};
    // A single cell must round its edges as the whole frame does, or redrawing it over an earlier
    // picture would leave seams.
    const PixelRect shown = ScaleFrame(frame, place, cell, part.data(), width, width, height, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t at = static_cast<size_t>(y) * width + x;
        const bool inside =
            x >= shown.x && x < shown.x + shown.width && y >= shown.y && y < shown.y + shown.height;
        if (inside) {
          ASSERT_EQ(part[at], whole[at]) << x << ", " << y;
          const uint32_t p = part[at];
          ASSERT_TRUE(int(p & 0x3FF) / kCellWidth == 17 && int(p >> 10) / kCellHeight == 11);
        } else {
          ASSERT_EQ(part[at], 0xDEADu) << x << ", " << y;
        }
      }
    }
  }
}

// Each target pixel shows the frame pixel nearest below its place, in windows larger than the
// screen and in one smaller, where the screen is cut off on every side.
TEST(FramePlacement, ScalingShowsTheNearestFramePixelWhereverTheTargetReaches) {
  const TextFrame frame = NumberedFrame();
  struct Case {
    int width, height;
    bool aspect;
  };
  for (const Case& c : {Case{1600, 1200, false}, Case{2000, 1000, true}, Case{700, 390, false}}) {
    const PixelRect place = PlaceFrame(c.width, c.height, c.aspect);
    std::vector<uint32_t> target(static_cast<size_t>(c.width) * c.height, 0xDEAD);
    // Part of the screen: a cursor's two lines, the whole of it otherwise.
    for (const PixelRect source : {PixelRect{0, 0, kFrameWidth, kFrameHeight},
                                   PixelRect{78 * kCellWidth, 24 * kCellHeight + 13, 9, 2}}) {
      // The buffer serves both sources, so the whole screen drawn first must be wiped before the
      // small part is checked.
      std::fill(target.begin(), target.end(), 0xDEAD);
      const PixelRect shown =
          ScaleFrame(frame, place, source, target.data(), c.width, c.width, c.height, 0);
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          const int sx = (x - place.x) * kFrameWidth / place.width;
          const int sy = (y - place.y) * kFrameHeight / place.height;
          // Division rounds towards zero, so a pixel just left of or above the picture could also
          // come out as 0; the comparisons with place keep it outside.
          const bool inside = x >= place.x && y >= place.y && sx >= source.x &&
                              sx < source.x + source.width && sy >= source.y &&
                              sy < source.y + source.height;
          const uint32_t want = inside ? frame.At(sx, sy) : 0xDEADu;
          ASSERT_EQ(target[static_cast<size_t>(y) * c.width + x], want)
              << c.width << " x " << c.height << " at " << x << ", " << y;
          ASSERT_EQ(x >= shown.x && x < shown.x + shown.width && y >= shown.y &&
                        y < shown.y + shown.height,
                    inside);
        }
      }
    }
  }
}

}  // namespace
}  // namespace temiros
