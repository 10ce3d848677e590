#pragma once

#include <memory>

#include "ui/backend.h"

namespace ui::glib {

// A timer as a timerfd source on GLib's default main context, which both GTK
// ports run: ticks on time, and on in a box's nested loop.
std::unique_ptr<TimerPeer> makeTimerfdTimer(Timer& timer);

}  // namespace ui::glib
