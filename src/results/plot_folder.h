// The folder the pictures go to. temiros-results writes there only new regular files of its
// own: never through a symbolic link, never over a file that is there already unless told to
// replace it, and then by renaming a finished temporary file over it, so the old picture stays
// whole until the new one is. A picture that cannot be written whole is removed again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace temiros::results {

class PlotFolder {
 public:
  enum class Written { kWritten, kExists, kFailed };

  PlotFolder() = default;
  PlotFolder(const PlotFolder&) = delete;
  PlotFolder& operator=(const PlotFolder&) = delete;
  ~PlotFolder();

  // Takes the folder of a UTF-8 path, which must exist; false with the reason in Error(). The
  // pictures go to that folder even if its name is given to another one meanwhile.
  bool Open(const std::string& path);

  // Writes contents as the file name (a bare name) in the folder. kExists: a file, a link or
  // anything else of that name is there and replace was not asked for. kFailed leaves the
  // reason in Error() and no file behind.
  Written Write(const std::string& name, std::string_view contents, bool replace);

  const std::string& Error() const { return error_; }

 private:
  intptr_t handle_ = -1;
  std::string path_;
  std::string error_;
  int temporaries_ = 0;
};

}  // namespace temiros::results
