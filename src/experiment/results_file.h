// The subject's results file: its name, the minute log kept during the game and the result
// line appended at the end.
//
// One file per subject, "<subject>.tr5" in the current directory; every game appends one line
// to it. The line is formatted in memory and written with a single write() on a file opened for
// appending, then synced, so a crash never leaves half a line and earlier lines stay untouched.
#pragma once

#include <string>
#include <string_view>

#include "game.h"

namespace temiros {

// The file name of a subject (code page 866 bytes as typed): the subject as UTF-8 plus ".tr5".
// A "/" or a NUL becomes "_", so the name always stays in the current directory.
std::string ResultsFileName(std::string_view subject);

// Whether the subject's file exists (it can be opened for reading).
bool ResultsFileExists(const Game& g);

// Opens the subject's file for appending, creating it when it does not exist, and keeps it in
// g.results.resultsFile; a stream left open by an earlier attempt is closed first. Returns
// false (and resultsFile -1) when the file cannot be opened.
bool OpenResultsFile(Game& g);
void CloseResultsFile(Game& g);

// Closes the current minute: appends its record to the minute log, remembers the minute and
// moves the minute's drops into the total.
void AppendMinuteRecord(Game& g);

// Writes the result line of the game and closes the file. A line that cannot be saved is kept
// in g.results.unsavedLine, byte for byte as it belongs in the file (CR LF included), with the
// reason in g.results.saveError, for the program to show once the terminal is given back.
void WriteResultLine(Game& g);

}  // namespace temiros
