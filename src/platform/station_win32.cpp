// The station of a Windows system. temiros.exe is a windowed program, so a double click starts
// it without a console window: its standard output and error are the console of a command
// prompt it was started from, when there is one, and failures and unsaved lines are also shown
// in a message box, which stays until the experimenter has read it (and Ctrl+C copies its
// text). An unsaved line also goes to the file for unsaved lines beside the results, appended as
// a result line is, so it is not lost when the message box is closed unread.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string_view>

#include "platform/station.h"
#include "platform/utf16_win32.h"

namespace temiros {
namespace {

constexpr const wchar_t* kTitle = L"TEMiROS5";

bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void ShowMessageBox(const std::string& text) {
  // The line ends of a message box are CR LF.
  std::string shown;
  for (char c : text) {
    if (c == '\n' && (shown.empty() || shown.back() != '\r')) shown += '\r';
    shown += c;
  }
  MessageBoxW(nullptr, Utf16(shown).c_str(), kTitle,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

}  // namespace

void UseStartingConsole() {
  if (HasHandle(STD_OUTPUT_HANDLE) && HasHandle(STD_ERROR_HANDLE)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!HasHandle(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
  if (!HasHandle(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

void ShowFailure(const std::string& text) {
  UseStartingConsole();
  std::fprintf(stderr, "temiros: %s\n", text.c_str());
  ShowMessageBox("TEMiROS5 has stopped: " + text);
}

void ShowUsageError(const std::string& text, const std::string& usage) {
  UseStartingConsole();
  if (HasHandle(STD_ERROR_HANDLE)) {
    std::fprintf(stderr, "temiros: %s\n%s", text.c_str(), usage.c_str());
  } else {
    ShowMessageBox("TEMiROS5 cannot start: " + text + ".\n\n" + usage);
  }
}

void ReportUnsavedLine(ResultsStore& store, const std::string& line, const std::string& reason) {
  // The file first: nothing that follows can lose the line then.
  std::error_code kept = store.Open(kUnsavedLinesFile);
  if (!kept) kept = store.Append(line);
  UseStartingConsole();
  std::fprintf(stderr, "temiros: the result line could not be saved: %s\n", reason.c_str());
  // Standard error is in text mode, which writes a line end as CR LF itself.
  std::string_view shown = line;
  if (shown.ends_with("\r\n")) shown.remove_suffix(2);
  std::fprintf(stderr, "temiros: here it is, to be copied into the results file:\n%.*s\n",
               static_cast<int>(shown.size()), shown.data());
  std::string text = "The result line could not be saved: " + reason + ".\n\n" + line + "\n";
  if (kept) {
    text += std::string("It could not be written to ") + kUnsavedLinesFile + " either (" +
            kept.message() +
            "). Copy it from here (Ctrl+C copies this message) into the results file.";
    std::fprintf(stderr, "temiros: nor could it be written to %s: %s\n", kUnsavedLinesFile,
                 kept.message().c_str());
  } else {
    text += std::string("It has been written to ") + kUnsavedLinesFile +
            " in the folder of the results files, to be copied into the results file (Ctrl+C "
            "copies this message too).";
  }
  ShowMessageBox(text);
}

}  // namespace temiros
