#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/style.h"

namespace ui::gtk {

// The Pango description of a designed font: its face (with a fallback where
// the face is often missing), its height in pixels and its weight.
PangoFontDescription* descriptionOf(const Font& font);

// Gives a label whose `text` in `font` would run wider than `width` a font
// up to 15 % smaller, a whole pixel at a time: the largest size at which the
// text fits, or the smallest allowed. Called before its window is first
// shown, once the label sits in it.
void fitToWidth(GtkWidget* label, const Font& font, const std::string& text, int width);

}  // namespace ui::gtk
