#pragma once

#include <gtk/gtk.h>

#include "ui/control.h"

namespace ui::gtk3 {

class GtkFormPeer;

// Gives a stage's bar (newStageBar()), placed on `form`, the size of its
// box, its trough and band as tall as the box, once the form's style is
// known: before the form is first shown.
void sizeStageBar(GtkFormPeer& form, GtkWidget* bar, const Rect& rect);

}  // namespace ui::gtk3
