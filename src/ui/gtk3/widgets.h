#pragma once

#include <gtk/gtk.h>

namespace ui::gtk3 {

// GTK 3's widgets: those of ui/gtk_common/widgets.h, with the accessibles
// screen readers know from GTK+ 2's, and the forms' client area.

// A form's client area: a GtkFixed of exactly `width`×`height` logical
// pixels whatever its children ask for. A child given a size with
// setFixedSize() gets exactly that size at its place, as the form's design
// has it, even where a theme or a missing font would make it ask for more;
// the others get what they ask for.
GtkWidget* newFormArea(int width, int height);
void setFixedSize(GtkWidget* child, int width, int height);

}  // namespace ui::gtk3
