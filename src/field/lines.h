// The line finder: straight runs of three or more equal cells.
#pragma once

#include <array>
#include <cstdint>

#include "game.h"

namespace temiros {

// One step along a line of direction d is kLineSteps[d - 1]: 1 horizontal to the right,
// 2 vertical upward, 3 diagonal rising to the right, 4 diagonal rising to the left.
struct BoardStep {
  int column;
  int row;
};
inline constexpr std::array<BoardStep, 4> kLineSteps = {{{+1, 0}, {0, +1}, {+1, +1}, {-1, +1}}};

// Marks every straight run of three or more equal cells in lineMarks (plane 0 any line, 1..4
// by direction) and returns how many lines it found. Draws nothing.
int16_t FindLines(Game& g);

}  // namespace temiros
