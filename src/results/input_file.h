// A results file opened for reading by rules that keep the reader from harm: only a regular file
// is read. A FIFO, a device or a socket of the name (a link to one included) is named and
// refused, never waited for, and a device is never opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace temiros::results {

class InputFile {
 public:
  enum class Opened { kOpen, kNotRegular, kFailed };

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens the file of a UTF-8 path. kFailed leaves the reason in Error().
  Opened Open(const std::string& path);

  // Reads up to size bytes: how many, 0 at the end of the file, or -1 with errno set.
  std::ptrdiff_t Read(char* buffer, size_t size);

  const std::string& Error() const { return error_; }

 private:
  intptr_t handle_ = -1;
  std::string error_;
};

}  // namespace temiros::results
