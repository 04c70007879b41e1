// The path of a slide: both coordinates advance together, the longer distance in bigger steps.
#include "widgets/slide_path.h"

#include <algorithm>
#include <cmath>

namespace temiros {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

std::vector<SlideStep> SlidePath(int fromX, int toX, int fromY, int toY) {
  const double dx = std::abs(toX - fromX);
  const double dy = std::abs(toY - fromY);
  const int sx = Sign(toX - fromX);
  const int sy = Sign(toY - fromY);

  // The shorter distance sets the number of steps; a slide along one axis moves 2 columns or
  // 1 row a step.
  double stepX = 0, stepY = 0;
  if (dy < dx) {
    stepX = dy == 0 ? 2.0 : dx / dy;
    stepY = std::abs(sy);
  } else {
    stepY = dx == 0 ? 1.0 : dy / dx;
    stepX = std::abs(sx);
  }

  // Positions are rounded to the nearest cell, halves to even. Both sums are capped at their
  // distance, so the last step lands exactly on the target.
  std::vector<SlideStep> path;
  double accX = 0, accY = 0;
  while (true) {
    accX = std::min(accX + stepX, dx);
    accY = std::min(accY + stepY, dy);
    const SlideStep step{static_cast<int>(std::nearbyint(sx * accX + fromX)),
                         static_cast<int>(std::nearbyint(sy * accY + fromY))};
    path.push_back(step);
    if (step.x == toX && step.y == toY) return path;
  }
}

}  // namespace temiros
