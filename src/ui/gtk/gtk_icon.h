#pragma once

#include <span>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace ui::gtk {

// The windows' icon, decoded once and given to each toplevel window as the
// window manager's _NET_WM_ICON when GTK makes its X window, before it is
// mapped. GTK's own icon support would keep another copy of the pixels,
// convert them all at once into longs for the property and render them into
// a pixmap and mask for the old WM_HINTS: several times the picture's size,
// and time spent before the window can appear.
class WindowIcon {
 public:
  // `png`: the picture as a PNG file; a damaged one gives no icon.
  explicit WindowIcon(std::span<const unsigned char> png);
  ~WindowIcon();
  WindowIcon(const WindowIcon&) = delete;
  WindowIcon& operator=(const WindowIcon&) = delete;

  // Gives a toplevel window the icon as soon as its X window exists (now,
  // if it does already).
  void attachTo(GtkWidget* window) const;
  // Gives a toplevel window whose X window exists the icon.
  void applyTo(GtkWidget* window) const;

 private:
  cairo_surface_t* image_ = nullptr;
};

}  // namespace ui::gtk
