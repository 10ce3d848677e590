#pragma once

#include <gtk/gtk.h>

namespace ui::gtk3 {

// GTK 3's widgets with the accessibles screen readers know from GTK+ 2's.

// A progress bar whose accessible value runs from 0 to 100, rather than
// GTK 3's fraction from 0 to 1, and whose changes of value are not told.
GtkWidget* newStageBar();

// A push button whose accessible "click" presses it once the request is
// answered, as GTK+ 2's did: GTK 3 presses it inside the screen reader's
// call, and a box the click opens would run its loop there, where the
// accessibility bridge can answer nothing until the box is closed.
GtkWidget* newPushButton(const char* caption);

// A form's client area: a GtkFixed of exactly `width`×`height` logical
// pixels whatever its children ask for. A child given a size with
// setFixedSize() gets exactly that size at its place, as the form's design
// has it, even where a theme or a missing font would make it ask for more;
// the others get what they ask for.
GtkWidget* newFormArea(int width, int height);
void setFixedSize(GtkWidget* child, int width, int height);

}  // namespace ui::gtk3
