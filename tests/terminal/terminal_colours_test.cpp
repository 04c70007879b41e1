#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace temiros {
namespace {

// The fixed 256-colour indices nearest to the VGA palette.
TEST(Colours256, NearestFixedColours) {
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(Nearest256(colour), expected[colour]) << "colour " << colour;
  }
}

struct AttrCase {
  uint8_t attr;
  bool blinking;
  TerminalColours on256, on16, on8, onNone;
};

TEST(MapColours, ByTerminalDepth) {
  const AttrCase cases[] = {
      // Black on black.
      {0x00,
       false,
       {16, 16, false, false},
       {0, 0, false, false},
       {0, 0, false, false},
       {-1, -1, false, false}},
      // Light grey on blue: PC blue is ANSI 4.
      {0x17,
       false,
       {248, 19, false, false},
       {7, 4, false, false},
       {7, 4, false, false},
       {-1, -1, false, true}},
      // Yellow on brown: bright foreground by bold on eight colours.
      {0x6E,
       false,
       {227, 130, false, false},
       {11, 3, false, false},
       {3, 3, true, false},
       {-1, -1, true, true}},
      // White on light red with bright backgrounds: its dim twin red on eight colours.
      {0xCF,
       false,
       {231, 203, false, false},
       {15, 9, false, false},
       {7, 1, true, false},
       {-1, -1, true, true}},
      // The same attribute with blinking on: bit 7 is the blink bit, the background dim red.
      {0xCF,
       true,
       {231, 124, false, false},
       {15, 1, false, false},
       {7, 1, true, false},
       {-1, -1, true, true}},
      // Dark grey on cyan: PC cyan is ANSI 6, dark grey is bright black.
      {0x38,
       false,
       {240, 37, false, false},
       {8, 6, false, false},
       {0, 6, true, false},
       {-1, -1, true, true}},
      // Light magenta on light green.
      {0xAD,
       false,
       {207, 83, false, false},
       {13, 10, false, false},
       {5, 2, true, false},
       {-1, -1, true, true}},
  };
  for (const AttrCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << "attr 0x" << int{c.attr} << " blinking " << c.blinking);
    EXPECT_EQ(MapColours(c.attr, c.blinking, 256), c.on256);
    EXPECT_EQ(MapColours(c.attr, c.blinking, 16), c.on16);
    EXPECT_EQ(MapColours(c.attr, c.blinking, 88), c.on16);
    EXPECT_EQ(MapColours(c.attr, c.blinking, 8), c.on8);
    EXPECT_EQ(MapColours(c.attr, c.blinking, 0), c.onNone);
  }
}

// The six piece colours and the greys must stay apart on every depth with colours.
TEST(MapColours, SixteenColoursStayDistinctWith16And256) {
  for (int depth : {16, 256}) {
    for (int a = 0; a < 16; ++a) {
      for (int b = a + 1; b < 16; ++b) {
        EXPECT_NE(MapColours(static_cast<uint8_t>(a), false, depth).foreground,
                  MapColours(static_cast<uint8_t>(b), false, depth).foreground)
            << depth << ": " << a << " and " << b;
      }
    }
  }
}

}  // namespace
}  // namespace temiros
