#pragma once

#include <gtk/gtk.h>

namespace ui::gtk3 {

// GTK 3's widgets with the accessibles screen readers know from GTK+ 2's.

// A progress bar whose accessible value runs from 0 to 100, rather than
// GTK 3's fraction from 0 to 1.
GtkWidget* newStageBar();

// A push button whose accessible "click" presses it once the request is
// answered, as GTK+ 2's did: GTK 3 presses it inside the screen reader's
// call, and a box the click opens would run its loop there, where the
// accessibility bridge can answer nothing until the box is closed.
GtkWidget* newPushButton(const char* caption);

}  // namespace ui::gtk3
