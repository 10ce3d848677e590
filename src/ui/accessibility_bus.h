#pragma once

#include <string>

namespace ui {

// Asks the D-Bus session bus at `address` for the accessibility bus's
// address (org.a11y.Bus.GetAddress), on a connection of its own, waiting at
// most `limitMs` for each answer; empty where none came. The bus must have
// answered D-Bus's handshake already (probeSessionBus): the handshake itself
// has no time limit here.
std::string lookUpAccessibilityBus(const std::string& address, int limitMs);

}  // namespace ui
