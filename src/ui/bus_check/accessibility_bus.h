#pragma once

#include <string>

#include "ui/bus_check/session_bus.h"

namespace ui::bus_check {

// Asks the D-Bus session bus at `address` for the accessibility bus's
// address (org.a11y.Bus.GetAddress), on a connection of its own, giving up
// at `deadline`; empty where no answer came. The bus must have answered
// D-Bus's handshake already (answeringBus): the handshake itself has no time
// limit here.
std::string lookUpAccessibilityBus(const std::string& address, BusClock::time_point deadline);

// The AT_SPI_BUS property of the root window of the X display `display`
// (empty: Xlib's default), where the accessibility bus's launcher leaves its
// address; empty where there is no such display or property.
std::string rootWindowAccessibilityBus(const std::string& display);

// Whether the accessibility bridge this program runs with reads the root
// window only on X11, where DISPLAY is set and WAYLAND_DISPLAY is not, as
// at-spi2-core's does from 2.34 (Debian 11 on); before that (2.30 in Debian
// 10) it reads it wherever AT_SPI_DISPLAY or DISPLAY names a display.
bool rootWindowOnlyOnX11();

}  // namespace ui::bus_check
