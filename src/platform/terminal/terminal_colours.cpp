#include "platform/terminal/terminal_colours.h"

#include <array>

namespace temiros {
namespace {

// The VGA text-mode palette, in PC order.
constexpr std::array<uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order (black,
// red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// The colour of 256-colour index 16..255: a 6 x 6 x 6 cube, then 24 greys.
constexpr uint32_t RgbOf256(int index) {
  if (index >= 232) {
    uint32_t grey = static_cast<uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  int cube = index - 16;
  return static_cast<uint32_t>(kCubeLevels[cube / 36] << 16 | kCubeLevels[cube / 6 % 6] << 8 |
                               kCubeLevels[cube % 6]);
}

constexpr int DistanceSquared(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr int Nearest256Of(uint32_t rgb) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    if (DistanceSquared(RgbOf256(index), rgb) < DistanceSquared(RgbOf256(best), rgb)) best = index;
  }
  return best;
}

constexpr std::array<int, 16> kNearest256 = [] {
  std::array<int, 16> table{};
  for (int colour = 0; colour < 16; ++colour) table[colour] = Nearest256Of(kVgaPalette[colour]);
  return table;
}();

constexpr int AnsiOf(int colour) { return kAnsiOf[colour & 7] + (colour & 8); }

}  // namespace

int Nearest256(int colour) { return kNearest256[colour & 15]; }

TerminalColours MapColours(uint8_t attr, bool blinking, int terminalColours) {
  int foreground = attr & 0x0F;
  int background = blinking ? (attr >> 4 & 0x07) : (attr >> 4);
  if (terminalColours >= 256) return {Nearest256(foreground), Nearest256(background), false, false};
  if (terminalColours >= 16) return {AnsiOf(foreground), AnsiOf(background), false, false};
  if (terminalColours >= 8) {
    return {kAnsiOf[foreground & 7], kAnsiOf[background & 7], (foreground & 8) != 0, false};
  }
  // No colours: light on dark stays plain, anything on a lit background is shown reversed.
  return {-1, -1, (foreground & 8) != 0, (background & 7) != 0};
}

}  // namespace temiros
