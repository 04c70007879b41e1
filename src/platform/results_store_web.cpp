// The results store of a page in the browser. The line goes to the page, which keeps it in the
// browser's storage until the lab's server has confirmed it (platform/web/page/page.js), and to
// the file of its name in the program's own file system: in a page that is memory, under node
// (the tests' whole games) it is the real directory. The appends of a game's record (its
// .tr5rec file) go the same way, to the page as record text, which it sends to the server's
// records and never as a results line. A page has one program and one tab per game, so no
// lock is needed.
#include <emscripten.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>

// The store of a page holds no directory open: the members that keep it stay unused here.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "platform/results_store.h"
#pragma clang diagnostic pop

// clang-format off
// Whether this browser has kept results of that file before: -1 where no page runs the program.
EM_JS(int, temiros_web_knows_results, (const char* name), {
  if (!Module.station) return -1;
  return Module.station.knowsResults(UTF8ToString(name)) ? 1 : 0;
});

// Hands the line to the page: 1 when the page has taken it, -1 where no page runs the program.
EM_JS(int, temiros_web_keep_line, (const char* name, const char* text, int size), {
  if (!Module.station) return -1;
  return Module.station.keepLine(UTF8ToString(name), UTF8ToString(text, size)) ? 1 : 0;
});

// Hands an append of the game's record to the page: 1 when the page has taken it, -1 where no
// page runs the program.
EM_JS(int, temiros_web_keep_record, (const char* name, const char* text, int size), {
  if (!Module.station) return -1;
  return Module.station.keepRecord(UTF8ToString(name), UTF8ToString(text, size)) ? 1 : 0;
});
// clang-format on

namespace temiros {
namespace {

constexpr intptr_t kOpenMark = 1;

bool IsRecord(std::string_view name) {
  return name.size() >= kRecordExtension.size() &&
         name.substr(name.size() - kRecordExtension.size()) == kRecordExtension;
}

std::error_code AppendToFile(const std::string& name, std::string_view text) {
  std::FILE* file = std::fopen(name.c_str(), "ab");
  if (file == nullptr) return {errno, std::generic_category()};
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int error = errno;
  if (std::fclose(file) != 0 || !written) return {written ? errno : error, std::generic_category()};
  return {};
}

}  // namespace

std::string StoredFileName(std::string_view name) { return std::string(name); }

ResultsStore::ResultsStore() = default;

ResultsStore::~ResultsStore() = default;

bool ResultsStore::Exists(const std::string& name) const {
  if (temiros_web_knows_results(name.c_str()) == 1) return true;
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::error_code ResultsStore::Open(const std::string& name) {
  Close();
  name_ = name;
  file_ = kOpenMark;
  return {};
}

void ResultsStore::Close() {
  file_ = kNone;
  name_.clear();
}

std::error_code ResultsStore::Append(std::string_view text) {
  if (file_ == kNone) return std::make_error_code(std::errc::bad_file_descriptor);
  const std::string name = name_;
  Close();
  const int size = static_cast<int>(text.size());
  const int kept = IsRecord(name) ? temiros_web_keep_record(name.c_str(), text.data(), size)
                                  : temiros_web_keep_line(name.c_str(), text.data(), size);
  const std::error_code written = AppendToFile(name, text);
  if (kept == 1) return {};
  if (kept == 0) return std::make_error_code(std::errc::no_space_on_device);
  return written;
}

}  // namespace temiros
