#pragma once

#include <string>

namespace ui {

// How the user's D-Bus session bus, through which screen readers reach a
// program, answers.
enum class SessionBus {
  Absent,   // no address set and no socket in the runtime folder
  Silent,   // there, but it did not answer in time (hung, gone, or not a bus)
  Answers,  // answered the first step of D-Bus's handshake in time
};

// Connects to the session bus, without starting one, and waits at most
// `limitMs` for it to answer a client's first words; then hangs up. Buses
// reached other than through a local socket are taken to answer.
SessionBus probeSessionBus(int limitMs);

// The session bus's address, where one can be reached without starting one;
// empty otherwise.
std::string sessionBusAddress();

// Asks the session bus at `address` for the accessibility bus's address,
// waiting at most `limitMs` for each answer; empty where none came.
using AccessibilityBusLookup = std::string (*)(const std::string& address, int limitMs);

}  // namespace ui

namespace ui {

// The toolkit's accessibility bridge asks the session bus for the
// accessibility bus and waits for the answer: with no session bus at all
// D-Bus would first start one for the display ("autolaunch"), and a bus that
// accepts but never answers would hold the program's start for good. A
// screen reader listens on that same bus, so where it is absent or silent
// none can be listening: then NO_AT_BRIDGE keeps the bridge from loading.
// Wherever the bus answers (or an accessibility bus address is set) nothing
// changes and a reader finds the program as usual. To be called before the
// toolkit starts; returns whether assistive technologies can reach us. A
// NO_AT_BRIDGE set by the user is left as it is.
//
// With `lookup`, the accessibility bus's address is asked for here, with a
// time limit, and handed to the bridge (AT_SPI_BUS_ADDRESS), which then asks
// nothing itself: a session bus that lets a client in but never answers its
// calls does not hold the start either.
bool prepareAccessibilityBridge(AccessibilityBusLookup lookup = nullptr);

// Once the toolkit has started: what was set above is taken back, so that
// programs started later (the browser) do not inherit it.
void releaseAccessibilityBridge();

}  // namespace ui
