/*
 * Turns clock readings into time-of-day strings and computes durations from two such strings. The
 * strings carry no date, so a duration is known only modulo 24 hours: equal start and stop give
 * "00:00:00".
 */
#include "clock/interview_clock.h"

#include <cstdio>
#include <stdexcept>

namespace interview {

namespace {

std::string formatSeconds(std::int64_t secondsOfDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(secondsOfDay / 3600),
                static_cast<int>(secondsOfDay % 3600 / 60), static_cast<int>(secondsOfDay % 60));
  return text;
}

}  // namespace

std::string timeString(sys::WallTime reading, std::int64_t offsetSeconds) {
  constexpr std::int64_t kDay = 86400;
  std::int64_t s = (reading.seconds + offsetSeconds) % kDay;
  // The remainder takes the dividend's sign: 3600 seconds with offset -7200 gives -3600, wrapped
  // here to 82800, "23:00:00".
  if (s < 0) s += kDay;
  return formatSeconds(s);
}

std::string takeTime(const sys::WallClock& clock) {
  return timeString(clock.read(), clock.localOffset);
}

int secondsOfDay(const std::string& t) {
  const auto digit = [&t](std::size_t at) { return t[at] >= '0' && t[at] <= '9'; };
  const auto two = [&t](std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
  const bool formed = t.size() == 8 && t[2] == ':' && t[5] == ':' && digit(0) && digit(1) &&
                      digit(3) && digit(4) && digit(6) && digit(7);
  // The shape is tested first, because two() reads fixed positions without checking them.
  if (!formed || two(0) > 23 || two(3) > 59 || two(6) > 59)
    throw std::invalid_argument("not a time string: \"" + t + "\"");
  return two(0) * 3600 + two(3) * 60 + two(6);
}

std::string durationText(const std::string& start, const std::string& stop) {
  // Forward from start to stop: a stop past midnight counts on from the
  // start rather than back to it.
  constexpr int kDay = 86400;
  // From "23:50:00" to "00:10:00" the difference is 600 - 85800 = -85200; adding a day gives 1200,
  // "00:20:00".
  return formatSeconds(((secondsOfDay(stop) - secondsOfDay(start)) % kDay + kDay) % kDay);
}

}  // namespace interview
