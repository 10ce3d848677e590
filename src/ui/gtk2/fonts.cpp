// GTK+ 2's way of giving a control's text its designed font and colour;
// fitting a caption to its width is shared with GTK 3 (ui/gtk_common/fonts).
#include "ui/gtk_common/fonts.h"

#include <gtk/gtk.h>

namespace ui::gtk_common {

// The font and colour as one modifier style: each gtk_widget_modify_* call
// would look the widget's style up anew.
void applyStyle(GtkWidget* widget, const Font& font, int pixels) {
  GtkRcStyle* style = gtk_rc_style_new();
  bool changed = false;
  if (hasOwnFont(font)) {
    style->font_desc = descriptionOf(font, pixels);
    changed = true;
  }
  Rgb rgb{};
  if (fixedRgb(font.color, rgb)) {
    const GdkColor color{0, static_cast<guint16>(rgb.r * 257), static_cast<guint16>(rgb.g * 257),
                         static_cast<guint16>(rgb.b * 257)};
    // A button's label takes the button's state: pointed at, pressed.
    for (GtkStateType state :
         {GTK_STATE_NORMAL, GTK_STATE_ACTIVE, GTK_STATE_PRELIGHT, GTK_STATE_SELECTED}) {
      style->fg[state] = color;
      style->color_flags[state] = static_cast<GtkRcFlags>(style->color_flags[state] | GTK_RC_FG);
    }
    changed = true;
  }
  if (changed) gtk_widget_modify_style(widget, style);
  g_object_unref(style);
}

}  // namespace ui::gtk_common
