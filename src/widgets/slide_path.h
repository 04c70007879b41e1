// The path of a window sliding from one place to another.
#pragma once

#include <vector>

namespace temiros {

struct SlideStep {
  int x = 0;
  int y = 0;
  bool operator==(const SlideStep&) const = default;
};

// The successive top-left corners of a slide from (fromX, fromY) to (toX, toY), the first step
// included and the last being the target. The slide takes as many steps as the shorter of the
// two distances; a purely horizontal slide moves 2 columns a step, a vertical one 1 row.
std::vector<SlideStep> SlidePath(int fromX, int toX, int fromY, int toY);

}  // namespace temiros
