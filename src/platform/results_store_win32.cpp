// The results store on Windows. The start directory and the open results file are held without
// delete sharing, so while a game runs neither can be deleted, renamed or replaced: Windows
// refuses that as it refuses it for any file in use, and the line can only reach the file that
// bears the name. Names are made into names Windows allows, links (reparse points) are refused,
// and an append holds an exclusive LockFileEx lock, which network file servers pass on, around
// its one write and FlushFileBuffers.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/results_store.h"
#include "platform/utf16_win32.h"

namespace temiros {
namespace {

// Shared with other writers (stations appending to the same file) and readers, never with
// anyone who would delete or rename the file.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::error_code ErrorOf(std::errc e) { return std::make_error_code(e); }

// The Windows errors a results file meets, as the portable conditions the rest of the program
// reports; anything else is an input/output error.
std::error_code ErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ErrorOf(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
      return ErrorOf(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return ErrorOf(std::errc::device_or_resource_busy);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorOf(std::errc::no_space_on_device);
    case ERROR_WRITE_PROTECT:
      return ErrorOf(std::errc::read_only_file_system);
    case ERROR_FILENAME_EXCED_RANGE:
      return ErrorOf(std::errc::filename_too_long);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ErrorOf(std::errc::invalid_argument);
    case ERROR_INVALID_HANDLE:
      return ErrorOf(std::errc::bad_file_descriptor);
    default:
      return ErrorOf(std::errc::io_error);
  }
}

std::error_code LastError() { return ErrorOf(GetLastError()); }

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
intptr_t FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(handle);
}

// The names of devices, which Windows takes for the device whatever extension follows.
constexpr std::array<std::string_view, 4> kDeviceNames = {"CON", "PRN", "AUX", "NUL"};
constexpr std::array<std::string_view, 2> kNumberedDeviceNames = {"COM", "LPT"};

bool IsDeviceName(std::string_view stem) {
  std::string upper(stem);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (std::find(kDeviceNames.begin(), kDeviceNames.end(), upper) != kDeviceNames.end()) {
    return true;
  }
  if (std::find(kNumberedDeviceNames.begin(), kNumberedDeviceNames.end(),
                std::string_view(upper).substr(0, 3)) == kNumberedDeviceNames.end()) {
    return false;
  }
  // Their numbers: a digit, or the superscript one, two or three (UTF-8), which Windows takes
  // for the same ports.
  const std::string_view number = std::string_view(upper).substr(3);
  constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         std::find(kSuperscripts.begin(), kSuperscripts.end(), number) != kSuperscripts.end();
}

}  // namespace

// A name Windows allows for a file in the directory: the characters it forbids (< > : " / \ | ?
// * and the control codes) and trailing dots and blanks, which it would drop, become "_"; a
// device name (CON, NUL, COM1 ...), with or without an extension, gets a "_" after it, so that
// it names a file and not the device.
std::string StoredFileName(std::string_view name) {
  constexpr std::string_view kForbidden = "<>:\"/\\|?*";
  std::string safe(name);
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  for (auto c = safe.rbegin(); c != safe.rend() && (*c == '.' || *c == ' '); ++c) *c = '_';
  // Windows also drops the blanks at the end of the device name itself ("NUL .tr5").
  size_t stemEnd = std::min(safe.find('.'), safe.size());
  while (stemEnd > 0 && safe[stemEnd - 1] == ' ') --stemEnd;
  if (IsDeviceName(std::string_view(safe).substr(0, stemEnd))) {
    safe = safe.substr(0, stemEnd) + "_" + safe.substr(stemEnd);
  }
  return safe;
}

namespace {

// The full path of name, as Windows allows it, in the directory held open; empty when the
// directory's path cannot be had.
std::wstring PathIn(intptr_t directory, const std::string& name) {
  const HANDLE held = AsHandle(directory);
  const DWORD length = GetFinalPathNameByHandleW(held, nullptr, 0, FILE_NAME_NORMALIZED);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  const DWORD copied = GetFinalPathNameByHandleW(held, path.data(), length, FILE_NAME_NORMALIZED);
  if (copied == 0 || copied >= length) return {};
  path.resize(copied);
  if (path.back() != L'\\') path += L'\\';  // a drive's root ends in one already
  return path + Utf16(StoredFileName(name));
}

bool IsLink(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

ResultsStore::ResultsStore() {
  // Held so that it cannot be deleted or renamed while the program runs; a directory opens
  // only with backup semantics.
  const HANDLE directory = CreateFileW(L".", FILE_READ_ATTRIBUTES, kShareReadWrite, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) {
    directoryError_ = LastError();
    return;
  }
  directory_ = FromHandle(directory);
}

ResultsStore::~ResultsStore() {
  Close();
  if (directory_ != kNone) CloseHandle(AsHandle(directory_));
}

// A directory of the name counts, as it does where the system opens directories for reading:
// the open for appending then refuses it.
bool ResultsStore::Exists(const std::string& name) const {
  if (directory_ == kNone) return false;
  // Looked at, not opened: a file another program holds open without sharing still exists (and
  // is then refused when it is opened). A link (a reparse point) does not count.
  const std::wstring path = PathIn(directory_, name);
  if (path.empty()) return false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::error_code ResultsStore::Open(const std::string& name) {
  Close();
  if (directory_ == kNone) return directoryError_;
  const std::wstring path = PathIn(directory_, name);
  if (path.empty()) return LastError();
  // The link itself is opened, never what it points at, and refused.
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareReadWrite, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return ErrorOf(std::errc::is_a_directory);
    }
    return ErrorOf(error);
  }
  if (IsLink(file)) {
    CloseHandle(file);
    return ErrorOf(std::errc::too_many_symbolic_link_levels);
  }
  file_ = FromHandle(file);
  name_ = name;
  return {};
}

void ResultsStore::Close() {
  if (file_ != kNone) CloseHandle(AsHandle(file_));
  file_ = kNone;
}

std::error_code ResultsStore::Append(std::string_view text) {
  if (file_ == kNone) return ErrorOf(std::errc::bad_file_descriptor);
  const HANDLE file = AsHandle(file_);
  std::error_code error;
  // The whole file, waiting for other writers to finish.
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    error = LastError();
    Close();
    return error;
  }
  LARGE_INTEGER sizeBefore{};
  DWORD written = 0;
  if (!GetFileSizeEx(file, &sizeBefore)) {
    error = LastError();
  } else {
    // At the end of the file as it is under the lock, in one write.
    OVERLAPPED atEnd{};
    atEnd.Offset = MAXDWORD;
    atEnd.OffsetHigh = MAXDWORD;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, &atEnd)) {
      error = LastError();
    } else if (written != text.size()) {
      error = ErrorOf(std::errc::no_space_on_device);
    }
    // A part of the line that went out is cut back: the file never holds half a line.
    if (error && written > 0) {
      FILE_END_OF_FILE_INFO end{};
      end.EndOfFile = sizeBefore;
      SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end);
    }
    if (!error && !FlushFileBuffers(file)) {
      error = LastError();
    }
  }
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  Close();
  return error;
}

}  // namespace temiros
