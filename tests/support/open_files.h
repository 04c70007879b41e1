// How many files the test process holds open, for tests that a file is closed again.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#else
#include <filesystem>
#include <iterator>
#endif

namespace temiros {

// The process's open descriptors; on Windows its handles, which files are among (looked for one
// by one among the first handle values: GetProcessHandleCount is not kept everywhere).
inline int OpenFiles() {
#ifdef _WIN32
  constexpr uintptr_t kHandleStep = 4;
  constexpr uintptr_t kHandlesLookedAt = 4096;
  int handles = 0;
  for (uintptr_t h = kHandleStep; h < kHandleStep * kHandlesLookedAt; h += kHandleStep) {
    DWORD flags = 0;
    handles += GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags) ? 1 : 0;
  }
  return handles;
#else
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
#endif
}

}  // namespace temiros
