#pragma once

#include <gtk/gtk.h>

#include "ui/control.h"

// The widgets that the shared peers (ui/gtk_common/controls.cpp) put on a
// form, as each toolkit makes them: each port defines these in its
// widgets.cpp.
namespace ui::gtk_common {

class FormPeerBase;

// A push button of exactly the size of `rect`, even where a theme or a
// missing font would make it ask for more, whose accessible's "click"
// presses it as GTK+ 2's does: once the screen reader's request is answered.
GtkWidget* newPushButton(const char* caption, const Rect& rect);

// A stage's bar, filled from left to right in one continuous band.
GtkWidget* newStageBar();

// Gives a stage's bar, placed on `form`, the size of its box.
void sizeStageBar(FormPeerBase& form, GtkWidget* bar, const Rect& rect);

}  // namespace ui::gtk_common
