/*
 * GTK 3 is asked for its default display's type; GTK+ 2 needs no check.
 */
#include "ui/gtk_common/x11.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace ui::gtk_common {

bool onX11() {
#if GTK_CHECK_VERSION(3, 0, 0)
  return GDK_IS_X11_DISPLAY(gdk_display_get_default());
#else
  return true;
#endif
}

}  // namespace ui::gtk_common
