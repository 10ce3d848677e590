#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace interview {

// A reading of the real-time clock: seconds since the epoch (UTC) and the
// microseconds within that second.
struct WallTime {
  std::int64_t seconds = 0;
  std::int64_t micros = 0;
};

using WallClock = std::function<WallTime()>;

// Replaces the clock the interview reads (tests); an empty one restores the
// system clock.
void setWallClock(WallClock clock);

// Fixes the local zone's offset from UTC for the rest of the run; called
// once at start-up. With no readable zone data the offset is 0 (UTC).
void fixLocalOffset();
void setLocalOffset(std::int64_t seconds);  // tests
std::int64_t localOffset();

// The time of day "HH:MM:SS" for a reading and an offset; the fraction of
// the second is dropped.
std::string timeString(WallTime reading, std::int64_t offsetSeconds);

// Take the time: the current local time of day as a time string.
std::string takeTime();

// Seconds of the day of a time string (its exact inverse). Anything but a
// time string throws std::invalid_argument.
int secondsOfDay(const std::string& timeString);

// The time of day that passes forward from start to stop, as a time string.
std::string durationText(const std::string& start, const std::string& stop);

// The texts of the result lines and of the end of an interview.
inline constexpr const char* kStartPrefix = "Время начала ответа обучающегося: ";
inline constexpr const char* kEndPrefix = "Время окончания ответа обучающегося: ";
inline constexpr const char* kDurationPrefix = "Длительность ответа обучающегося: ";
inline constexpr const char* kEndMessage = "Собеседование окончено!";

}  // namespace interview
