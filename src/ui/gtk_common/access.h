#pragma once

#include "ui/bus_check/session_bus.h"

namespace ui::gtk_common {

// Before gtk_init: gets the bus of the toolkit's accessibility bridge ready
// (bus_check::prepareAccessibilityBridge, with the X root window and a
// time-limited lookup, setting what it sets through `setForThisProgram`) and
// remembers whether the bridge can reach one. Runs whether or not the bridge
// was asked for yet: GTK+ 2 may load it later in gtk_init, from --gtk-module
// or the desktop's gtk-modules setting.
void checkAccessibilityBus(bus_check::SetForThisProgram setForThisProgram);

// Whether a screen reader can ask for the widgets' accessibles: the toolkit
// makes them, its accessibility bridge is loaded, and the bridge can reach a
// bus. The same meaning on both toolkits.
bool assistiveTechnologyCanAsk();

}  // namespace ui::gtk_common
