#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ui/bus_check/bus_address.h"

namespace ui::bus_check {

using BusClock = std::chrono::steady_clock;

// The session bus's address, where one can be reached without starting one
// (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's "bus" socket); empty
// otherwise.
std::string sessionBusAddress();

// The entry of the address list `list` that D-Bus would connect to (the
// first one that takes the connection), if it answers the first step of
// D-Bus's handshake by `deadline`. Unix sockets (path and abstract), tcp and
// nonce-tcp are tried; an entry of another transport ("autolaunch:", which
// would start a bus) ends the search with none, as its time is not ours to
// bound.
std::optional<BusAddress> answeringBus(std::string_view list, BusClock::time_point deadline);

// Asks the session bus at `address` for the accessibility bus's address,
// giving up at `deadline`; empty where none came.
using AccessibilityBusLookup = std::string (*)(const std::string& address,
                                               BusClock::time_point deadline);

// Sets the environment variable `name` to `value` for this program and the
// libraries in it, keeping the user's own for the programs it starts; whether
// it was set.
using SetForThisProgram = bool (*)(const char* name, const char* value);

// Where the accessibility bridge may find its bus besides the environment,
// and how what the bridge is to read is set.
struct BridgeSources {
  // The AT_SPI_BUS property of the root window of the X display `display`
  // (an empty name: Xlib's default), empty where there is none.
  std::string (*rootWindowBus)(const std::string& display) = nullptr;
  // Whether the bridge this program runs with reads the root window only on
  // X11 (rootWindowOnlyOnX11). Without one, it is taken to read it wherever
  // it has a display name.
  bool (*rootWindowOnlyOnX11)() = nullptr;
  // Without one, a session bus that answers is left to the bridge to ask.
  AccessibilityBusLookup lookUp = nullptr;
  // For the whole check.
  std::chrono::milliseconds limit{2000};
  // Sets NO_AT_BRIDGE and AT_SPI_BUS_ADDRESS; required.
  SetForThisProgram setForThisProgram = nullptr;
};

// The toolkit's accessibility bridge finds the accessibility bus, in this
// order, through AT_SPI_BUS_ADDRESS, the X root window's AT_SPI_BUS or by
// asking the session bus; and it waits for that bus without a time limit. A
// screen reader listens on that same bus. It reads the root window of the
// display bridgeDisplayName names; from at-spi2-core 2.34 only on X11, where
// DISPLAY is set and WAYLAND_DISPLAY is not. So this follows the same order,
// within `sources.limit` in all: where the bus the bridge would take answers,
// nothing changes (or, from the session bus, its accessibility bus's address
// is handed to the bridge in AT_SPI_BUS_ADDRESS, so that it asks nothing
// itself); where none answers in time, NO_AT_BRIDGE=1 keeps the bridge from
// loading. A NO_AT_BRIDGE that already turns the bridge off is left as it
// is. What is set (through sources.setForThisProgram) stays set for the
// toolkit's lifetime. To be called before the toolkit starts; returns
// whether the bridge can reach a bus.
bool prepareAccessibilityBridge(const BridgeSources& sources);

}  // namespace ui::bus_check
