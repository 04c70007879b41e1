// What the server's journals (id_journal.h, record_journal.h) share: the journal's file with its
// lock and its records, the hex of a file's name in a record, the words of a record, and reads
// at an offset of a file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace temiros::server {

std::error_code ErrorOf(int number);

// Bytes as lowercase hex, and back; false for text that is no such hex.
std::string Hex(std::string_view bytes);
bool FromHex(std::string_view hex, std::string& bytes);

// The next blank-separated word of text from at on; at moves past it and one blank.
std::string_view Word(std::string_view text, size_t& at);

// Reads from fd at offset until the buffer is full or the file ends; -1 on an error.
ssize_t ReadAt(int fd, char* buffer, size_t size, off_t offset);

// A journal's file in the current directory: records are lines of text, appended under an
// exclusive fcntl lock of the whole file, which every server on the folder shares, and read by
// each server as the others add them. A torn record (a crash in the middle of its write) is
// ended with a line end before the next record, and skipped by every reader.
class JournalFile {
 public:
  using Apply = std::function<void(std::string_view record)>;

  JournalFile() = default;
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Opens (creating it when there is none) the named file, and holds the directory open.
  std::error_code Open(const char* name);
  bool IsOpen() const { return fd_ >= 0; }
  // The directory held open: the results files are looked up in it.
  int Directory() const { return directory_; }

  std::error_code Lock();
  void Unlock();
  // Hands apply every whole record added since the last read.
  std::error_code CatchUp(const Apply& apply);
  // Appends a record (synced when asked), then reads on up to it.
  std::error_code Write(const std::string& record, bool sync, const Apply& apply);

 private:
  int directory_ = -1;
  int fd_ = -1;
  long long read_ = 0;  // how far the journal has been read, up to its last whole record
  bool torn_ = false;   // the journal ends in part of a record
};

}  // namespace temiros::server
