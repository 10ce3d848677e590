// GTK 3's way of giving a control's text its designed font and colour;
// fitting a caption to its width is shared with GTK+ 2 (ui/gtk_common/fonts).
#include "ui/gtk_common/fonts.h"

#include <gtk/gtk.h>

#include "ui/gtk3/theme.h"

namespace ui::gtk_common {

// The font as Pango attributes, in exact pixels; the colour as a class of
// the forms' CSS.
void applyStyle(GtkWidget* label, const Font& font, int pixels) {
  if (hasOwnFont(font)) {
    PangoFontDescription* description = descriptionOf(font, pixels);
    setLabelFont(label, description);
    pango_font_description_free(description);
  }
  if (const char* colour = gtk3::colourClass(font.color))
    gtk_style_context_add_class(gtk_widget_get_style_context(label), colour);
}

}  // namespace ui::gtk_common
