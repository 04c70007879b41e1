// Another station appending to the same results file, for the tests of the Windows results
// store: it holds the exclusive lock on the file, says so by creating "<file>.locked", keeps
// the lock a while and then appends its own line under it.
//   other_station <file> <line>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  constexpr DWORD kHoldMs = 300;
  const HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) return 1;
  const std::string marker = std::string(argv[1]) + ".locked";
  const HANDLE locked = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (locked == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(locked);
  Sleep(kHoldMs);
  OVERLAPPED atEnd{};
  atEnd.Offset = MAXDWORD;
  atEnd.OffsetHigh = MAXDWORD;
  const DWORD length = static_cast<DWORD>(std::strlen(argv[2]));
  DWORD written = 0;
  const bool ok = WriteFile(file, argv[2], length, &written, &atEnd) && written == length;
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(file);
  return ok ? 0 : 1;
}
