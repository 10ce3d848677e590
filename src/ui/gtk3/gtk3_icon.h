#pragma once

#include <cstdint>
#include <span>

typedef struct _GtkWidget GtkWidget;

namespace ui::gtk3 {

// The windows' icon, given to each toplevel window on X11 as the window
// manager's _NET_WM_ICON when GTK makes its X window, before it is mapped:
// the items come ready from the build and go to the X server as they are.
// A Wayland compositor takes the icon from the desktop entry instead.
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

}  // namespace ui::gtk3
