// What temiros-results does with the records of games (<subject>.tr5rec):
//   --events   one row per event of every game
//   --pieces   one row per piece: when it came, was first moved and dropped, what was done
//   --replay   every game run again from its record, its line proved against the results file
//   --recover  the line of a game cut off (killed, crashed, power lost) appended, as a stop at
//              its last recorded moment would have written it; --dry-run only says so
// and, for --check, the games whose record has no end.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace temiros::results {

// Whether the arguments ask for one of the record's modes.
bool AsksForRecords(const std::vector<std::string>& args);

// Runs a mode of the records; returns the exit status (0 all well, 1 a game differs or is
// unfinished, 2 a file could not be read or written, or the arguments are wrong).
int RunRecordProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// For --check: names the unfinished games of the records beside the files and in the folders
// given; returns 1 when there is one, else 0.
int CheckUnfinishedGames(const std::vector<std::string>& paths, std::ostream& err);

}  // namespace temiros::results
