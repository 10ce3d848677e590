#include "ui/gtk3/gtk3_form.h"

#include <gdk/gdkx.h>

#include <utility>

#include "ui/application.h"
#include "ui/gtk3/gtk3_backend.h"
#include "ui/gtk3/gtk3_css.h"
#include "ui/gtk3/gtk3_widgets.h"

namespace ui::gtk3 {

namespace {

extern "C" gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer form) {
  static_cast<Form*>(form)->closeByUser();
  return TRUE;  // the form decides; GTK must not destroy the window
}

// The monitor of the application's active window, or nullptr.
GdkMonitor* activeMonitor(GdkDisplay* display) {
  GList* toplevels = gtk_window_list_toplevels();
  GdkMonitor* monitor = nullptr;
  for (GList* it = toplevels; it != nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdkWindow != nullptr && gtk_window_is_active(window)) {
      monitor = gdk_display_get_monitor_at_window(display, gdkWindow);
      break;
    }
  }
  g_list_free(toplevels);
  return monitor;
}

// The whole screen in logical pixels: all monitors together.
GdkRectangle screenArea(GdkDisplay* display) {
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
    : form_(form),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      fixed_(newFormArea(form.clientWidth(), form.clientHeight())) {
  g_object_ref_sink(window_);
  gtk_widget_set_name(window_, kFormWidgetName);
  gtk_window_set_title(GTK_WINDOW(window_), form.caption().c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  backend.icon().attachTo(window_);
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), &form);
}

GtkFormPeer::~GtkFormPeer() {
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

GtkFormPeer& GtkFormPeer::of(const Form& form) {
  return static_cast<GtkFormPeer&>(form.peer());
}

void GtkFormPeer::put(const std::string& name, GtkWidget* child, const Rect& rect) {
  gtk_fixed_put(GTK_FIXED(fixed_), child, rect.left, rect.top);
  widgets_[name] = child;
}

GtkWidget* GtkFormPeer::widgetOf(const std::string& name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void GtkFormPeer::finishBuilding() {
  // Tab moves among the buttons in their tab order, disabled ones skipped by
  // GTK itself, and then on to the links. (GTK 3.24 calls an explicit chain
  // outdated, but keeps it: GTK 4 drops it together with window placement.)
  GList* chain = nullptr;
  for (Button* button : form_.tabChain()) chain = g_list_append(chain, widgetOf(button->name()));
  for (const auto& control : form_.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label != nullptr && !label->linkAddress().empty())
      chain = g_list_append(chain, widgetOf(label->name()));
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(chain);
  stageVoices_.describe(form_, *this, assistiveTechnologyCanAsk());
  gtk_widget_show_all(fixed_);
  keepDesignSurfaces(window_);
}

void GtkFormPeer::show() {
  for (auto& step : std::exchange(firstShowSteps_, {})) step();
  themeFontFit_.fit(window_);
  // Placement is the window manager's to honour on X11; a Wayland
  // compositor places windows itself.
  GdkDisplay* display = gtk_widget_get_display(window_);
  const int width = form_.clientWidth();
  const int height = form_.clientHeight();
  const GdkRectangle screen = screenArea(display);
  Placement at = centredOn(screen.x, screen.y, screen.width, screen.height, width, height);
  if (gdk_display_get_n_monitors(display) > 1 && form_.app().mainForm() != nullptr) {
    GdkMonitor* active = activeMonitor(display);
    GdkMonitor* landing =
        gdk_display_get_monitor_at_point(display, at.left + width / 2, at.top + height / 2);
    if (active != nullptr && landing != active) {
      GdkRectangle area;
      gdk_monitor_get_geometry(active, &area);
      at = centredOn(area.x, area.y, area.width, area.height, width, height);
    }
  }
  if (!gtk_widget_get_visible(window_)) {
    focusKeeper_.focusFirstEnabled();
    gtk_window_move(GTK_WINDOW(window_), at.left, at.top);
    // GTK sends no move when the position equals the one it asked for last
    // time, although the examiner may have moved the window since; so the
    // hidden X window is placed directly.
    GdkWindow* placed = gtk_widget_get_window(window_);
    if (placed != nullptr && GDK_IS_X11_WINDOW(placed)) gdk_window_move(placed, at.left, at.top);
  }
  gtk_window_present(GTK_WINDOW(window_));
}

void GtkFormPeer::hide() {
  gtk_widget_hide(window_);
}

}  // namespace ui::gtk3
