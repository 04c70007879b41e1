// The station of a POSIX system: the program runs in a terminal, or was started from one, and
// everything the experimenter must see goes to standard error.
#include <cstdio>

#include "platform/station.h"

namespace temiros {

void UseStartingConsole() {}

void ShowFailure(const std::string& text) { std::fprintf(stderr, "temiros: %s\n", text.c_str()); }

void ShowUsageError(const std::string& text, const std::string& usage) {
  std::fprintf(stderr, "temiros: %s\n%s", text.c_str(), usage.c_str());
}

void ReportUnsavedLine(ResultsStore&, const std::string& line, const std::string& reason) {
  std::fprintf(stderr, "temiros: the result line could not be saved: %s\n", reason.c_str());
  // The line ends in its own CR LF.
  std::fprintf(stderr, "temiros: here it is, to be copied into the results file:\n%s",
               line.c_str());
}

}  // namespace temiros
