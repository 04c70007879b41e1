// The lines of a results file: ended by CR LF (as the game writes them) or by LF alone (as a
// file copied through another system may hold them).
#pragma once

#include <string_view>
#include <vector>

namespace temiros::results {

struct FileLine {
  int number = 0;          // 1-based
  std::string_view text;   // without its line end
  bool terminated = true;  // false for a last line without a line end: it may be cut off
};

// The views point into contents. An empty file has no lines; a file of one CR LF has one empty
// line.
std::vector<FileLine> SplitLines(std::string_view contents);

}  // namespace temiros::results
