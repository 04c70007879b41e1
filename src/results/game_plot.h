// A picture of one game: points and pieces dropped per minute record as bars over the game's
// minutes, the totals in a caption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "record/result_record.h"

namespace temiros::results {

// The SVG document of the game read from line `line` of `file`.
std::string PlotGame(const record::ResultRecord& r, std::string_view file, int64_t line);

// A file name for the picture, safe on every common file system: the subject with every ASCII
// character other than letters, digits and "-" turned into "_", then "_line<N>.svg".
std::string PlotFileName(std::string_view subject, int64_t line);

}  // namespace temiros::results
