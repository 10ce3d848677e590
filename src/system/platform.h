#pragma once

#include "system/existence.h"

namespace sys {

inline constexpr const char* kPlatformMarker = "/etc/astra_version";

// The platform the program runs on: a supported one has the marker. Only
// the marker's existence counts; it is never read. The path is not copied.
struct PlatformCheck {
  const char* marker = kPlatformMarker;

  bool supported() const { return exists(marker); }
};

}  // namespace sys
