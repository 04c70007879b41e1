// The web station's files on POSIX systems: the path walked a name at a time from the folder's
// descriptor, each name opened without following a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "server/web_files.h"

namespace temiros::server {
namespace {

// The largest file served: the station's program is a few megabytes.
constexpr off_t kLargestFile = 64 * 1024 * 1024;
constexpr std::string_view kIndex = "index.html";

struct ContentType {
  std::string_view extension;
  std::string_view type;
};
constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".wasm", "application/wasm"},
    {".txt", "text/plain; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
};
constexpr std::string_view kOtherType = "application/octet-stream";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The names of the path, or false when one of them may not be served.
bool NamesOf(std::string_view path, std::vector<std::string>& names) {
  if (path.empty() || path[0] != '/') return false;
  size_t at = 1;
  while (at <= path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    if (!name.empty()) {
      if (name[0] == '.' || name.find('\0') != std::string_view::npos) return false;
      names.emplace_back(name);
    }
    at = end + 1;
  }
  if (path.back() == '/') names.emplace_back(kIndex);
  return true;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string_view ContentTypeOf(std::string_view name) {
  for (const ContentType& c : kContentTypes) {
    if (EndsWith(name, c.extension)) return c.type;
  }
  return kOtherType;
}

WebFile ReadWebFile(int root, std::string_view path) {
  WebFile file;
  std::vector<std::string> names;
  if (!NamesOf(path, names) || names.empty()) return file;

  Descriptor folder(dup(root));
  if (folder.Get() < 0) return file;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    folder.Reset(
        openat(folder.Get(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) return file;
  }
  // Non-blocking, so that a FIFO of that name cannot hold the server.
  const Descriptor fd(
      openat(folder.Get(), names.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > kLargestFile) {
    return file;
  }
  std::string body(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < body.size()) {
    const ssize_t n = read(fd.Get(), body.data() + got, body.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  body.resize(got);
  file.status = 200;
  file.body = std::move(body);
  file.contentType = ContentTypeOf(names.back());
  return file;
}

}  // namespace temiros::server
