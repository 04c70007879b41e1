#include "results/file_lines.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace temiros::results {

// Room for the longest line with its CR, and a chunk read behind it.
LineReader::LineReader(Source source, size_t chunk)
    : source_(std::move(source)), buffer_(kLongestLine + 1 + chunk) {}

bool LineReader::Emit(FileLine& line, size_t end, bool terminated) {
  std::string_view text(buffer_.data() + begin_, end - begin_);
  // A CR at the end of a cut-off line is what is left of its CR LF.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line.number = ++number_;
  line.terminated = terminated;
  line.tooLong = skipping_ || text.size() > kLongestLine;
  line.text = line.tooLong ? std::string_view() : text;
  skipping_ = false;
  return true;
}

bool LineReader::Next(FileLine& line) {
  for (;;) {
    const void* lf = std::memchr(buffer_.data() + scanned_, '\n', end_ - scanned_);
    if (lf != nullptr) {
      const auto at = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data());
      Emit(line, at, true);
      begin_ = scanned_ = at + 1;
      return true;
    }
    // No line end among the bytes read: keep the line's bytes at the front of the buffer, or
    // pass them over once it is too long to be a line of the game's.
    if (skipping_ || end_ - begin_ > kLongestLine + 1) {
      skipping_ = true;
      begin_ = end_ = 0;
    } else if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    scanned_ = end_;
    if (atEnd_) {
      if (end_ == begin_ && !skipping_) return false;
      Emit(line, end_, false);
      begin_ = scanned_ = end_ = 0;
      return true;
    }
    std::ptrdiff_t n = 0;
    do {
      n = source_(buffer_.data() + end_, buffer_.size() - end_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      error_ = errno;
      return false;
    }
    if (n == 0) atEnd_ = true;
    end_ += static_cast<size_t>(n);
  }
}

}  // namespace temiros::results
