#pragma once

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
bool prepareAccessibilityBridge();

// Once the toolkit has started: a NO_AT_BRIDGE set above is taken back, so
// that programs started later (the browser) do not inherit it.
void releaseAccessibilityBridge();

}  // namespace ui
