#pragma once

#include <gtk/gtk.h>

#include "ui/style.h"

namespace ui::gtk3 {

// The widget name of every form's window; the forms' own CSS is bound to it.
inline constexpr const char* kFormWidgetName = "chronetta-form";

// The forms' CSS, once for the screen, at application priority, before any
// form is made. Controls sit in fixed boxes: the theme's minimum sizes and
// paddings of buttons and bars, which would make a widget ask for more than
// its box, are taken away; text colours come from classes (colourClass).
//
// Under a dark theme (window background darker than its text) the forms
// keep GTK's own light look, Adwaita, for their surfaces and text, as the
// windows' fixed colours were chosen for light surfaces; the message boxes
// keep the theme.
void installFormStyle();

// The style class that gives a label a fixed colour while it is enabled, or
// nullptr for the theme's colour.
const char* colourClass(Color color);

// A built form's window and every widget in it get GTK's own light look if
// the theme is dark (see installFormStyle).
void keepDesignSurfaces(GtkWidget* window);

}  // namespace ui::gtk3
