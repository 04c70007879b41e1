// Opening a results file on Windows: by its UTF-16 name, shared with writers, and read only when
// Windows calls it a file on a disk that is no directory; a console, a serial port, a printer or
// a pipe behind the name (CON, COM1, \\.\pipe\...) is refused.
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "platform/utf16_win32.h"
#include "results/input_file.h"

namespace temiros::results {
namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

InputFile::~InputFile() {
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

InputFile::Opened InputFile::Open(const std::string& path) {
  const HANDLE h = CreateFileW(Utf16(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A directory cannot be opened so; it is no regular file.
    const DWORD attributes = GetFileAttributesW(Utf16(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Opened::kNotRegular;
    }
    // In the words of the C library where there are such (as the other systems name them).
    error_ = std::system_category().default_error_condition(static_cast<int>(error)).message();
    return Opened::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(h);
    return Opened::kNotRegular;
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  return Opened::kOpen;
}

std::ptrdiff_t InputFile::Read(char* buffer, size_t size) {
  const DWORD ask = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(Handle(handle_), buffer, ask, &got, nullptr)) {
    errno = EIO;
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace temiros::results
