// What the program tells the experimenter at the station, where the systems differ. A program
// on a POSIX system writes to its standard error, which the terminal shows. A Windows program
// started from the desktop has no console: it writes to the one it was started from, if any,
// and shows what the experimenter must not miss in a message box (Ctrl+C copies its text).
#pragma once

#include <string>

#include "platform/results_store.h"

namespace temiros {

// The file beside the results files that keeps result lines that could not be saved, where the
// station may show no console to copy them from.
inline constexpr const char* kUnsavedLinesFile = "temiros-unsaved.txt";

// Connects standard output and error to the console the program was started from, where the
// system starts a windowed program without them. A program that holds a console is ended with
// it, when it is closed or takes Ctrl+C: the game never holds one, and the two reports below
// take it only when the game is over.
void UseStartingConsole();

// A failure that ends the program ("temiros: " and the text on standard error).
void ShowFailure(const std::string& text);

// Arguments the program does not take: "temiros: " and the text, then the usage, on standard
// error; shown in a message box too where the program has no console to show them in (a Windows
// program started with a double click).
void ShowUsageError(const std::string& text, const std::string& usage);

// A result line, ended in CR LF, that could not be saved for the reason given: shown whole, to be
// copied into the results file by hand. Where there may be no console to show it (Windows), it
// is also appended to kUnsavedLinesFile in the store's directory, and the message box says
// whether that worked.
void ReportUnsavedLine(ResultsStore& store, const std::string& line, const std::string& reason);

}  // namespace temiros
