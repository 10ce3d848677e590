#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/style.h"

namespace ui::gtk_common {

// The Pango description of a designed font at `pixels`: its face (with a
// fallback where the face is often missing), that height in pixels and its
// weight.
PangoFontDescription* descriptionOf(const Font& font, int pixels);

// Whether the design gives the text a face, size or weight of its own,
// rather than the desktop's font.
bool hasOwnFont(const Font& font);

// Draws a GtkLabel's text in `font` over whatever its style gives.
void setLabelFont(GtkWidget* label, const PangoFontDescription* font);

// Gives the widget that draws a control's text (a label, or a button's
// label) its designed font and colour. Called once, before its window is
// first shown, once it sits in the window: a window still hidden has no use
// for its styles.
void styleText(GtkWidget* label, const Font& font);

// The same for a label whose first caption `text` should keep to `width`:
// where it would run wider, its font is made up to 15 % smaller, a whole
// pixel at a time, to the largest size at which it fits, or the smallest
// allowed.
void styleToFit(GtkWidget* label, const Font& font, const std::string& text, int width);

// Gives the widget the designed font at `pixels` and the designed colour,
// the port's way: each port defines it (ui/gtk2/fonts.cpp: one GTK+ 2
// modifier style; ui/gtk3/fonts.cpp: Pango attributes and a colour
// class of the forms' CSS).
void applyStyle(GtkWidget* label, const Font& font, int pixels);

}  // namespace ui::gtk_common
