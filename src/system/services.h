#pragma once

#include <utility>

#include "system/browsers.h"
#include "system/platform.h"
#include "system/wall_clock.h"

namespace sys {

// What the windows ask of the system they run on: the time, whether the
// platform marker exists, which browser is installed and how to start it.
// The program makes one from the system's own at start-up and hands it to
// the windows; a test makes its own, with fakes and paths of its choosing,
// and it goes when the test does.
struct Services {
  // By default the system's own: its clock, with the local offset fixed
  // now for the rest of the run, the fixed paths, and startDetached.
  explicit Services(WallClock wallClock = systemClock()) : clock(std::move(wallClock)) {}

  WallClock clock;
  PlatformCheck platform;
  Browsers browsers;
};

}  // namespace sys
