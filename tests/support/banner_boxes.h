// The boxes of the banner curtain, in the order start-up creates them.
#pragma once

#include <vector>

#include "game.h"

namespace temiros {

inline std::vector<TextBox*> BannerBoxes(Windows& w) {
  std::vector<TextBox*> boxes = {&w.bannerEdgeBox, &w.bannerRuleBox};
  for (int i = 0; i < 7; ++i) boxes.push_back(&w.titleRowBoxes[i]);
  boxes.push_back(&w.noticeBox);
  boxes.push_back(&w.backdropBox);
  return boxes;
}

}  // namespace temiros
