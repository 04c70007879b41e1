// The lines of a results file, read a piece at a time: ended by CR LF (as the game writes them)
// or by LF alone (as a file copied through another system may hold them). The memory taken is
// the same whatever the size of the file: a line longer than kLongestLine bytes is passed over
// and only named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace temiros::results {

// The longest line read, in bytes without its line end. The longest line the game writes is a
// few hundred bytes: nine characters of subject, the totals and a record for every minute.
inline constexpr size_t kLongestLine = 4096;

struct FileLine {
  int64_t number = 0;      // 1-based
  std::string_view text;   // without its line end; good until the next line is read
  bool terminated = true;  // false for a last line without a line end: it may be cut off
  bool tooLong = false;    // longer than kLongestLine: its text is left empty
};

class LineReader {
 public:
  // Reads up to size bytes into buffer: returns how many, 0 at the end of the file, or -1 with
  // errno set.
  using Source = std::function<std::ptrdiff_t(char* buffer, size_t size)>;

  // chunk: how much is asked of the source at a time.
  explicit LineReader(Source source, size_t chunk = size_t{1} << 16);

  // The next line into line. False at the end of the file, or when the source fails: then
  // Error() is its errno. An empty file has no lines; a file of one CR LF has one empty line.
  bool Next(FileLine& line);
  int Error() const { return error_; }

 private:
  bool Emit(FileLine& line, size_t end, bool terminated);

  Source source_;
  std::vector<char> buffer_;
  size_t begin_ = 0;       // the start of the line being read
  size_t scanned_ = 0;     // where the search for its LF goes on
  size_t end_ = 0;         // the end of the bytes read
  bool atEnd_ = false;     // the source has no more
  bool skipping_ = false;  // in a line found too long, whose bytes are passed over
  int error_ = 0;
  int64_t number_ = 0;
};

}  // namespace temiros::results
