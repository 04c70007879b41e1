// The time of day on a POSIX system: the real-time clock read once, in the local time zone.
#include <time.h>

#include "platform/core/machine_core.h"

namespace temiros {

TimeOfDay LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
          static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace temiros
