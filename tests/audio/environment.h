// The environment SDL reads its audio settings from, set by the tests on every system.
#pragma once

#include <cstdlib>
#include <string>

namespace temiros {

// The file that takes whatever is written to it.
#ifdef _WIN32
inline constexpr const char* kNullFile = "NUL";
#else
inline constexpr const char* kNullFile = "/dev/null";
#endif

// Sets an environment variable for SDL to read, or removes it when value is empty.
inline void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
#endif
}

}  // namespace temiros
