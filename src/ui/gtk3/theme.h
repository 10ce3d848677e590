#pragma once

#include <gtk/gtk.h>

#include "ui/gtk_common/form_name.h"
#include "ui/gtk_common/theme.h"
#include "ui/style.h"

namespace ui::gtk3 {

using gtk_common::kFormWidgetName;

// GTK 3's side of ui/gtk_common/theme.h. installFormStyle() gives the forms'
// CSS, once for the screen, at application priority. Controls sit in fixed boxes: the theme's
// minimum sizes and paddings of buttons and bars, which would make a widget ask for more than its
// box, are taken away, and the focus line lies right inside a button's frame; text colours come
// from classes (colourClass).
//
// Then the theme rule (ui/theme_rule.h), asked on what the theme and GTK's
// own look, Adwaita, paint under the forms' text: the theme's look where its
// window, button faces and bar troughs keep the fixed colours' contrast;
// else Adwaita's for everything in the forms. Where the theme draws button
// frames thicker than Adwaita's, the buttons alone are drawn as Adwaita's.
// The message boxes keep the theme.

// The style class that gives a label a fixed colour while it is enabled, or
// nullptr for the theme's colour.
const char* colourClass(Color color);

// A built form's window and every widget in it get what the theme rule
// gave them of Adwaita's look (see installFormStyle).
void keepDesignSurfaces(GtkWidget* window);

}  // namespace ui::gtk3
