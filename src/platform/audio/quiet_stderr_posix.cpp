/*
 * Replaces ALSA's error handler with an empty one, and points stderr at the null device while a
 * QuietStderr holds the real one.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/audio/quiet_stderr.h"

namespace temiros {
namespace {

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioLibraryErrors() {
  static std::once_flag once;
  std::call_once(once, [] {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(ErrorHandler)>(set)(&QuietAlsaError);
      }
    }
  });
}

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  // Asking for 3 or higher keeps the copy off the standard descriptors, even if one of them is
  // closed.
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) {
    dup2(null, STDERR_FILENO);
    saved_ = saved;
  } else if (saved >= 0) {
    close(saved);
  }
  if (null >= 0) close(null);
}

void QuietStderr::Restore() {
  // The exchange gives the descriptor to one caller only, so Restore and the destructor, even on
  // different threads, cannot both close it.
  const int saved = saved_.exchange(-1);
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

}  // namespace temiros
