#pragma once

namespace ui::gtk {

// Whether the accessibility modules are loaded, so that a screen reader can
// ask for the widgets' accessibles at all.
bool assistiveTechnologyCanAsk();

}  // namespace ui::gtk
