#pragma once

#include <gtk/gtk.h>

#include "ui/control.h"

namespace ui::gtk {

class GtkFormPeer;

void installButtonStyle();

// A stage's bar, filled from left to right in one continuous band.
GtkWidget* newStageBar();
// Gives a stage's bar, placed on `form`, the size of its box.
void sizeStageBar(GtkFormPeer& form, GtkWidget* bar, const Rect& rect);

}  // namespace ui::gtk
