// The directory the results files live in, and the one results file a run appends to.
//
// The directory is the current one when the store is made (at program start) and is held open,
// so files are found there even when the process's current directory or the directory's own
// path changes. Files are looked up by name in it and never through a symbolic link.
//
// An append goes to the file that bears the name when the line is written: if the file opened
// earlier was deleted, renamed or replaced under that name meanwhile, the name is opened again
// (created if gone). The line goes out in one write under an exclusive lock, so programs on
// other machines appending to the same file on a network file system never interleave, and is
// synced to disk; a write that fails part-way is cut back, so the file never holds half a line.
//
// Every failure is reported as an error: the store makes the signals of a pipe without a reader
// and of a file size limit harmless, so such writes fail with their error instead of ending the
// program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace temiros {

// The extension of a game's record (record/recording_machine.h), kept in the same store beside
// the results file: the results file's name with "rec" after it.
inline constexpr std::string_view kRecordExtension = ".tr5rec";

// The name a file of that name gets in the directory on this system: the name itself, where
// the system allows every name; otherwise the nearest name it allows.
std::string StoredFileName(std::string_view name);

class ResultsStore {
 public:
  ResultsStore();
  ~ResultsStore();
  ResultsStore(const ResultsStore&) = delete;
  ResultsStore& operator=(const ResultsStore&) = delete;

  // Whether a file of that name can be opened for reading. A symbolic link never counts.
  bool Exists(const std::string& name) const;

  // Opens the named file for appending, creating it when there is none; a file opened before
  // is closed first. A symbolic link, a directory, or a pipe without a reader is refused.
  std::error_code Open(const std::string& name);
  bool IsOpen() const { return file_ != kNone; }
  void Close();

  // Appends text to the file that now bears the opened name (see above) and closes it.
  std::error_code Append(std::string_view text);

 private:
  // A file descriptor, or a handle where the system has handles; kNone when there is none.
  using Handle = intptr_t;
  static constexpr Handle kNone = -1;

  Handle directory_ = kNone;
  std::error_code directoryError_;  // why the directory could not be held open
  Handle file_ = kNone;
  std::string name_;
};

}  // namespace temiros
