#pragma once

#include <gtk/gtk.h>

#include "ui/caption_fit.h"
#include "ui/gtk_common/theme_font_fit.h"

// What ThemeFontFit asks of the toolkit: how a caption is measured, sized and
// given back its own size. GTK+ 2 and GTK 3 answer through different styles
// (GtkStyle and widget style properties, or GtkStyleContext and CSS), so each
// port defines these in its own source: ui/gtk2/caption_measures.cpp and
// ui/gtk3/caption_measures.cpp.
namespace ui::gtk_common::measures {

// Where the caption's text must stay.
fit::Area roomFor(const ThemeFontFit::Caption& caption);

// Whether the caption's text, laid out as GTK will draw it, stays inside its
// room.
bool fits(const ThemeFontFit::Caption& caption);

// The size of the label's font in pixels, as its style gives it.
double pixelsOf(GtkWidget* label);

// Draws the label in its style's face at `pixels`; GTK lays it out anew.
void setPixels(GtkWidget* label, int pixels);

// Gives the label back the desktop's own size.
void ownSize(GtkWidget* label);

}  // namespace ui::gtk_common::measures
