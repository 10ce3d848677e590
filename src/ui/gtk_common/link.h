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

// For the ports' click boxes (ui/gtk_common/click_box.h).

// Whether `widget` is a click box made a link.
bool isLink(GtkWidget* widget);

// Registers the type of a link's accessible, derived from `parent`, the
// accessible of an event box, of that class's and instance's sizes: it is
// named after the box's text, has the role of a link, gives its address as
// a hyperlink and has a "click" action.
GType registerLinkAccessible(GType parent, guint classSize, guint instanceSize);

}  // namespace ui::gtk_common
