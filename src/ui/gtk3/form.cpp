/*
 * Ties a Form to its GTK 3 window: the base class receives the fixed area at construction,
 * finishBuilding() completes it once the controls are placed, and placement() works out where the
 * window goes.
 */
#include "ui/gtk3/form.h"

#include "ui/application.h"
#include "ui/gtk3/backend.h"
#include "ui/gtk3/theme.h"
#include "ui/gtk3/widgets.h"
#include "ui/gtk_common/access.h"

namespace ui::gtk3 {

namespace {

// The whole screen in logical pixels: all monitors together.
GdkRectangle screenArea(GdkDisplay* display) {
  // The union grows from the origin: 1920x1080 at 0,0 and 1280x1024 at 1920,0 give 3200x1080.
  GdkRectangle all{0, 0, 0, 0};
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    gdk_rectangle_union(&all, &area, &all);
  }
  return all;
}

}  // namespace

GtkFormPeer::GtkFormPeer(GtkBackend& backend, Form& form)
    : FormPeerBase(form, backend.icon(), newFormArea(form.clientWidth(), form.clientHeight())) {}

GtkFormPeer& GtkFormPeer::of(const Form& form) {
  return static_cast<GtkFormPeer&>(form.peer());
}

void GtkFormPeer::finishBuilding() {
  setTabChain();
  stageVoices().describe(form_, *this, gtk_common::assistiveTechnologyCanAsk());
  // Shows the contents only; the window itself stays hidden until the form is shown.
  gtk_widget_show_all(fixed_);
  keepDesignSurfaces(window_);
}

Placement GtkFormPeer::placement() const {
  GdkDisplay* display = gtk_widget_get_display(window_);
  const int width = form_.clientWidth();
  const int height = form_.clientHeight();
  const GdkRectangle screen = screenArea(display);
  Placement at = centredOn(screen.x, screen.y, screen.width, screen.height, width, height);
  if (gdk_display_get_n_monitors(display) > 1 && form_.app().mainForm() != nullptr) {
    GdkWindow* focused = activeWindow();
    GdkMonitor* active =
        focused != nullptr ? gdk_display_get_monitor_at_window(display, focused) : nullptr;
    // The form's middle decides its monitor. With two 1920-pixel monitors side by side it falls at
    // x = 1920, on the right one; if the active window is on the left, the form is centred there
    // instead.
    GdkMonitor* landing =
        gdk_display_get_monitor_at_point(display, at.left + width / 2, at.top + height / 2);
    if (active != nullptr && landing != active) {
      GdkRectangle area;
      gdk_monitor_get_geometry(active, &area);
      at = centredOn(area.x, area.y, area.width, area.height, width, height);
    }
  }
  return at;
}

}  // namespace ui::gtk3
