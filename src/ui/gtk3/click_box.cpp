// GTK 3's click box: GTK 3 always makes accessibles, and every click box has
// the link's type of accessible, which stays a plain container's until the
// box is made a link.
#include "ui/gtk_common/click_box.h"

#include <gtk/gtk-a11y.h>

#include "ui/gtk_common/link.h"

namespace ui::gtk_common {

namespace {

GType linkAccessibleType() {
  static const GType type =
      registerLinkAccessible(GTK_TYPE_CONTAINER_ACCESSIBLE, sizeof(GtkContainerAccessibleClass),
                             sizeof(GtkContainerAccessible));
  return type;
}

extern "C" void boxClassInit(gpointer klass, gpointer) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), linkAccessibleType());
}

extern "C" gboolean drawFocus(GtkWidget* widget, cairo_t* cr, gpointer) {
  if (gtk_widget_has_visible_focus(widget))
    gtk_render_focus(gtk_widget_get_style_context(widget), cr, 0, 0,
                     gtk_widget_get_allocated_width(widget),
                     gtk_widget_get_allocated_height(widget));
  return FALSE;
}

}  // namespace

GType clickBoxType() {
  static const GType type = g_type_register_static_simple(
      GTK_TYPE_EVENT_BOX, "ChronettaClickBox", sizeof(GtkEventBoxClass), boxClassInit,
      sizeof(GtkEventBox), nullptr, GTypeFlags(0));
  return type;
}

void drawFocusLine(GtkWidget* box) {
  g_signal_connect_after(box, "draw", G_CALLBACK(drawFocus), nullptr);
}

}  // namespace ui::gtk_common
