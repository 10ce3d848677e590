#pragma once

#include <string>

#include "ui/session_bus.h"

namespace ui {

// Asks the D-Bus session bus at `address` for the accessibility bus's
// address (org.a11y.Bus.GetAddress), on a connection of its own, giving up
// at `deadline`; empty where no answer came. The bus must have answered
// D-Bus's handshake already (answeringBus): the handshake itself has no time
// limit here.
std::string lookUpAccessibilityBus(const std::string& address, BusClock::time_point deadline);

// The AT_SPI_BUS property of the X display's root window (DISPLAY), where
// the accessibility bus's launcher leaves its address; empty where there is
// no display or no such property.
std::string rootWindowAccessibilityBus();

}  // namespace ui
