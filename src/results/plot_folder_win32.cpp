// The pictures' folder on Windows: new files with CREATE_NEW (which fails on any name that is
// there, a link included), a replacement written to a temporary file of an unused name, flushed
// and moved over the old one with MoveFileExW.
#include <windows.h>

#include <system_error>

#include "platform/utf16_win32.h"
#include "results/plot_folder.h"

namespace temiros::results {
namespace {

// How many temporary names are tried before a replacement gives up.
constexpr int kTemporaryNames = 100;

// In the words of the C library where there are such (as the other systems name them).
std::string ErrorText(DWORD error) {
  return std::system_category().default_error_condition(static_cast<int>(error)).message();
}

HANDLE CreateNew(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// Writes all of text to h; 0 or the error of the failure.
DWORD WriteAll(HANDLE h, std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    const size_t left = text.size() - written;
    const DWORD ask = left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!WriteFile(h, text.data() + written, ask, &n, nullptr)) return GetLastError();
    if (n == 0) return ERROR_WRITE_FAULT;
    written += n;
  }
  return 0;
}

}  // namespace

PlotFolder::~PlotFolder() = default;

bool PlotFolder::Open(const std::string& path) {
  path_ = path;
  const DWORD attributes = GetFileAttributesW(Utf16(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error_ = ErrorText(GetLastError());
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    error_ = ErrorText(ERROR_DIRECTORY);
    return false;
  }
  return true;
}

PlotFolder::Written PlotFolder::Write(const std::string& name, std::string_view contents,
                                      bool replace) {
  const std::wstring target = Utf16(path_ + "\\" + name);
  std::wstring written = target;
  HANDLE h = INVALID_HANDLE_VALUE;
  if (replace) {
    for (int k = 0; k < kTemporaryNames && h == INVALID_HANDLE_VALUE; ++k) {
      written = Utf16(path_ + "\\." + name + "." + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(++temporaries_) + ".tmp");
      h = CreateNew(written);
      if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  } else {
    h = CreateNew(target);
    if (h == INVALID_HANDLE_VALUE &&
        (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) {
      return Written::kExists;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    error_ = ErrorText(GetLastError());
    return Written::kFailed;
  }
  DWORD error = WriteAll(h, contents);
  if (error == 0 && replace && !FlushFileBuffers(h)) error = GetLastError();
  if (!CloseHandle(h) && error == 0) error = GetLastError();
  if (error == 0 && replace &&
      !MoveFileExW(written.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != 0) {
    DeleteFileW(written.c_str());
    error_ = ErrorText(error);
    return Written::kFailed;
  }
  return Written::kWritten;
}

}  // namespace temiros::results
