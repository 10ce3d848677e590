#pragma once

#include <cstdint>
#include <string>

#include "system/wall_clock.h"

namespace interview {

// The time of day "HH:MM:SS" for a reading and an offset; the fraction of
// the second is dropped.
std::string timeString(sys::WallTime reading, std::int64_t offsetSeconds);

// Take the time: the clock's current local time of day as a time string.
std::string takeTime(const sys::WallClock& clock);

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
