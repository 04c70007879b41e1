// The temiros-results program: reads results files and writes a table of their games (or of
// their minute records), pictures of the games, or only a summary of the checks.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace temiros::results {

// Exit statuses.
inline constexpr int kAllRead = 0;
inline constexpr int kLinesLeftOut = 1;
inline constexpr int kFileTrouble = 2;  // a file that cannot be read or written, or bad usage

// Runs the program on its arguments (without the program's name): the table or the summary
// goes to out, the messages ("FILE:LINE: what is wrong") to err. Returns the exit status.
int RunResultsProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace temiros::results
