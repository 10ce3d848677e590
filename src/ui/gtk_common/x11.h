#pragma once

namespace ui::gtk_common {

// Whether GDK talks to an X server (GTK+ 2 knows no other display; GTK 3 may
// talk to a Wayland compositor). GTK must be initialised.
bool onX11();

}  // namespace ui::gtk_common
