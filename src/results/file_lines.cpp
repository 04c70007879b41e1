#include "results/file_lines.h"

namespace temiros::results {

std::vector<FileLine> SplitLines(std::string_view contents) {
  std::vector<FileLine> lines;
  size_t start = 0;
  int number = 0;
  while (start < contents.size()) {
    const size_t lf = contents.find('\n', start);
    const bool terminated = lf != std::string_view::npos;
    const size_t end = terminated ? lf : contents.size();
    std::string_view text = contents.substr(start, end - start);
    // A CR at the end of a cut-off line is what is left of its CR LF.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({++number, text, terminated});
    start = end + 1;
  }
  return lines;
}

}  // namespace temiros::results
