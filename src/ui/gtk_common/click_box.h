#pragma once

#include <gtk/gtk.h>

// The click box of a clickable label (ui/gtk_common/link.h) as each toolkit
// makes it: each port defines these in its click_box.cpp.
namespace ui::gtk_common {

// An event box whose accessible, once the box is a link, is a link's.
GType clickBoxType();

// Has a link's box draw the focus line round it while it has the focus.
void drawFocusLine(GtkWidget* box);

}  // namespace ui::gtk_common
