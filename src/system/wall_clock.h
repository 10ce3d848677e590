#pragma once

#include <cstdint>
#include <functional>

namespace sys {

// A reading of the real-time clock: seconds since the epoch (UTC) and the
// microseconds within that second.
struct WallTime {
  std::int64_t seconds = 0;
  std::int64_t micros = 0;
};

// The system's real-time clock (gettimeofday).
WallTime systemTime();

// The local zone's offset from UTC in seconds, as the zone settings give it
// now. With no readable zone data it is 0 (UTC).
std::int64_t currentLocalOffset();

// The clock the interview reads: where its readings come from, and the
// local offset, which stays as it was when the clock was made.
struct WallClock {
  std::function<WallTime()> read = systemTime;
  std::int64_t localOffset = 0;
};

// The system's clock with the local offset of this moment.
WallClock systemClock();

}  // namespace sys
