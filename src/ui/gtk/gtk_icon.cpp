/*
 * Writes the icon held in property_ to a toplevel's _NET_WM_ICON, at once or as soon as its X
 * window is made.
 */
#include "ui/gtk/gtk_icon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace ui::gtk {

namespace {

extern "C" void onRealize(GtkWidget* window, gpointer icon) {
  static_cast<const WindowIcon*>(icon)->applyTo(window);
}

}  // namespace

void WindowIcon::attachTo(GtkWidget* window) const {
  // The handler keeps a bare pointer to this icon, which must therefore outlive the window.
  g_signal_connect_after(window, "realize", G_CALLBACK(onRealize), const_cast<WindowIcon*>(this));
  if (gtk_widget_get_realized(window)) applyTo(window);
}

void WindowIcon::applyTo(GtkWidget* window) const {
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (gdkWindow == nullptr || property_.empty()) return;
  const Atom name =
      gdk_x11_get_xatom_by_name_for_display(gdk_drawable_get_display(gdkWindow), "_NET_WM_ICON");
  // In format 32 Xlib counts elements, not bytes, and reads each as a C long.
  XChangeProperty(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), name, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(property_.data()),
                  static_cast<int>(property_.size()));
}

}  // namespace ui::gtk
