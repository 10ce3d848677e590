#pragma once

namespace ui::gtk3 {

// Before gtk_init: whether GTK's accessibility bridge can reach a bus, as
// ui/session_bus.h decides and arranges; returns whether assistive
// technologies can ask.
bool prepareAccessibilityBridge();

// Whether a screen reader can reach the program's accessibles at all.
bool assistiveTechnologyCanAsk();

}  // namespace ui::gtk3
