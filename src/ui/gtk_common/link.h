#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/label.h"

namespace ui::gtk_common {

// The event box that takes a clickable label's clicks. Until it is made a
// link it behaves as a plain GtkEventBox.
GtkWidget* newClickBox();

// Makes the click box of `label`, placed at the label's rectangle, a link to
// `address`: a keyboard stop with a focus line drawn round the text (the box
// grows by that much on every side, the text stays where it was), Enter or
// Space clicks `label`, and to assistive technologies it is a link (role,
// address, a "click" action) named after the text.
void makeLink(GtkWidget* box, Label& label, const std::string& address);

}  // namespace ui::gtk_common
