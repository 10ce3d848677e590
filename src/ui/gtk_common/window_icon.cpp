/*
 * Puts the icon's items on a toplevel's X window as one property whenever GTK realizes the widget.
 * attachTo() connects the handler and also covers a window realized already; both ways end in
 * applyTo(), which sends the items slice by slice.
 */
#include "ui/gtk_common/window_icon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace ui::gtk_common {

namespace {

extern "C" void onRealize(GtkWidget* window, gpointer icon) {
  static_cast<const WindowIcon*>(icon)->applyTo(window);
}

// Xlib takes a 32-bit property's items as longs: the program holds them as
// 32-bit values, half the size, and widens a slice at a time.
constexpr std::size_t kSlice = 1024;

}  // namespace

void WindowIcon::attachTo(GtkWidget* window) const {
  // The handler keeps a bare pointer to this icon, which must therefore outlive the window.
  g_signal_connect_after(window, "realize", G_CALLBACK(onRealize), const_cast<WindowIcon*>(this));
  if (gtk_widget_get_realized(window)) applyTo(window);
}

void WindowIcon::applyTo(GtkWidget* window) const {
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (gdkWindow == nullptr || property_.empty()) return;
#if GTK_CHECK_VERSION(3, 0, 0)
  if (!GDK_IS_X11_WINDOW(gdkWindow)) return;
#endif
  const Atom name =
      gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdkWindow), "_NET_WM_ICON");
  unsigned long slice[kSlice];
  // Replacing with the first slice keeps a second realize from doubling the icon; 2500 items go as
  // 1024, 1024 and 452.
  int mode = PropModeReplace;
  for (std::size_t at = 0; at < property_.size(); at += kSlice) {
    const std::size_t count = std::min(kSlice, property_.size() - at);
    std::copy_n(property_.begin() + static_cast<std::ptrdiff_t>(at), count, slice);
    XChangeProperty(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), name, XA_CARDINAL,
                    32, mode, reinterpret_cast<const unsigned char*>(slice),
                    static_cast<int>(count));
    mode = PropModeAppend;
  }
}

}  // namespace ui::gtk_common
