#pragma once

#include <cstdint>
#include <span>

typedef struct _GtkWidget GtkWidget;

namespace ui::gtk_common {

// The windows' icon, given to each toplevel window on X11 as the window
// manager's _NET_WM_ICON when GTK makes its X window, before it is mapped.
// The items come ready from the build and go to the X server as they are, a
// slice at a time: GTK's own icon support would scale and convert a picture
// (and under GTK+ 2 render a pixmap and mask for the old WM_HINTS), all
// before the window could appear. A Wayland compositor takes the icon from
// the desktop entry instead.
class WindowIcon {
 public:
  // `property`: the items of the property (see chronetta::windowIconProperty),
  // which must outlive the icon; empty gives no icon.
  explicit WindowIcon(std::span<const std::uint32_t> property) : property_(property) {}

  // Gives a toplevel window the icon as soon as its X window exists (now,
  // if it does already).
  void attachTo(GtkWidget* window) const;
  // Gives a toplevel window whose X window exists the icon.
  void applyTo(GtkWidget* window) const;

 private:
  std::span<const std::uint32_t> property_;
};

}  // namespace ui::gtk_common
