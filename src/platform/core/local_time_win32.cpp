// The time of day on Windows: the system clock read once, in the local time zone.
#include <time.h>

#include <chrono>

#include "platform/core/machine_core.h"

namespace temiros {

TimeOfDay LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = now.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const time_t whole = static_cast<time_t>(seconds.count());
  tm local{};
  localtime_s(&local, &whole);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count() / 10;
  return {local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, static_cast<int>(hundredths)};
}

}  // namespace temiros
