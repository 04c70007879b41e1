// The games of a record file (<subject>.tr5rec): each begins with its header line ("game") and
// holds the station's answers and the game's events up to its "end", or up to where it was cut
// off. A last line without its line end (a crash in the middle of a write) is not read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/record_text.h"

namespace temiros::results {

struct RecordedGame {
  int number = 0;                            // 1 for the first game of the file
  int fileLine = 0;                          // the header's line in the file
  std::vector<RecordLine> lines;             // the header first
  bool ended = false;                        // the run ended in order
  std::optional<std::string> line;           // the results line the game wrote
  std::optional<std::string> recoveredLine;  // set by a recovery ("" when nothing was due)

  const RecordLine& Header() const { return lines.front(); }
  std::string Subject() const;
  bool Unfinished() const { return !ended && !recoveredLine; }
};

struct RecordFile {
  std::vector<RecordedGame> games;
  std::vector<std::string> faults;  // "LINE: what is wrong"
  bool cutOff = false;              // the last line had no line end
};

RecordFile ReadRecordText(std::string_view text);

}  // namespace temiros::results
