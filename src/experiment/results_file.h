// The subject's results file: its name, the minute log kept during the game and the result
// line appended at the end.
//
// One file per subject, "<subject>.tr5" in the directory the program started in; every game
// appends one line to it. The line is formatted in memory and handed whole to the results store
// (platform/results_store.h), which writes it under a lock to the file that bears the name at
// that moment and syncs it, so a crash never leaves half a line and earlier lines stay
// untouched.
#pragma once

#include <string>
#include <string_view>

#include "game.h"

namespace temiros {

// The file name of a subject (code page bytes as typed): the subject as the UTF-8 of what the
// screen showed, plus ".tr5". A "/" or a NUL becomes "_", so the name always stays in the
// directory.
std::string ResultsFileName(std::string_view subject);

// Whether the subject's file exists (it can be opened for reading; a symbolic link never does).
bool ResultsFileExists(Game& g);

// Opens the subject's file for appending, creating it when it does not exist, and keeps it in
// g.results.store; a file left open by an earlier attempt is closed first. Returns false when
// the file cannot be opened, a symbolic link of that name included.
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
