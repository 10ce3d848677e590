#include "system/wall_clock.h"

#include <sys/time.h>

#include <ctime>

namespace sys {

WallTime systemTime() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return {now.tv_sec, now.tv_usec};
}

std::int64_t currentLocalOffset() {
  // glibc falls back to UTC when TZ is garbage or the zone file is missing
  // or unreadable; tm_gmtoff is then 0.
  tzset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  return localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

WallClock systemClock() {
  return {systemTime, currentLocalOffset()};
}

}  // namespace sys
