/*
 * Gives a form its client area and chooses where its window opens. The constructor hands the area
 * to FormPeerBase, finishBuilding() sets tab order and accessibility before showing it, and
 * placement() works from the screen's monitors.
 */
#include "ui/gtk2/form.h"

#include "ui/application.h"
#include "ui/gtk2/backend.h"
#include "ui/gtk_common/access.h"

namespace ui::gtk2 {

namespace {

// The client area: a GtkFixed of the form's client size.
GtkWidget* newFormArea(int width, int height) {
  GtkWidget* area = gtk_fixed_new();
  gtk_widget_set_size_request(area, width, height);
  return area;
}

}  // namespace

GtkFormPeer::GtkFormPeer(GtkBackend& backend, Form& form)
    : FormPeerBase(form, backend.icon(), newFormArea(form.clientWidth(), form.clientHeight())) {}

GtkFormPeer& GtkFormPeer::of(const Form& form) {
  // The cast holds only for forms whose peer came from GtkBackend::makeForm().
  return static_cast<GtkFormPeer&>(form.peer());
}

void GtkFormPeer::finishBuilding() {
  setTabChain();
  stageVoices().describe(form_, *this, gtk_common::assistiveTechnologyCanAsk());
  gtk_widget_show_all(fixed_);
}

Placement GtkFormPeer::placement() const {
  GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(window_));
  const int width = form_.clientWidth();
  const int height = form_.clientHeight();
  Placement at =
      centredOn(0, 0, gdk_screen_get_width(screen), gdk_screen_get_height(screen), width, height);
  if (gdk_screen_get_n_monitors(screen) > 1 && form_.app().mainForm() != nullptr) {
    GdkWindow* focused = activeWindow();
    const int active = focused != nullptr ? gdk_screen_get_monitor_at_window(screen, focused) : -1;
    const int landing =
        gdk_screen_get_monitor_at_point(screen, at.left + width / 2, at.top + height / 2);
    // With two 1920-pixel monitors side by side, a 400-wide form centred on the screen starts at
    // 1720 and its middle, 1920, falls on the second; if the first is active, the form is centred
    // there instead. With no active window, -1 keeps the screen's centre.
    if (active >= 0 && landing != active) {
      GdkRectangle area;
      gdk_screen_get_monitor_geometry(screen, active, &area);
      at = centredOn(area.x, area.y, area.width, area.height, width, height);
    }
  }
  return at;
}

}  // namespace ui::gtk2
