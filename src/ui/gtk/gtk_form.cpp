/*
 * Builds and drives the GTK window behind a Form: a fixed-position container in a non-resizable
 * toplevel, its child widgets filed by control name. The controls are put first; finishBuilding
 * then looks them up by name for the Tab order and the screen-reader texts, and show fits the
 * fonts, chooses a monitor, sets the focus and presents the window. A close by the user goes to
 * the Form, and hide keeps the window for a later show.
 */
#include "ui/gtk/gtk_form.h"

#include <utility>

#include "ui/application.h"
#include "ui/gtk/gtk_backend.h"
#include "ui/gtk/gtk_surfaces.h"

namespace ui::gtk {

namespace {

extern "C" gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer form) {
  static_cast<Form*>(form)->closeByUser();
  return TRUE;  // the form decides; GTK must not destroy the window
}

// The monitor of the application's active window, or -1.
int activeMonitor(GdkScreen* screen) {
  // The caller owns the list but not the windows in it, so only the list is freed.
  GList* toplevels = gtk_window_list_toplevels();
  int monitor = -1;
  for (GList* it = toplevels; it != nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdkWindow != nullptr && gtk_window_is_active(window)) {
      monitor = gdk_screen_get_monitor_at_window(screen, gdkWindow);
      break;
    }
  }
  g_list_free(toplevels);
  return monitor;
}

}  // namespace

GtkFormPeer::GtkFormPeer(GtkBackend& backend, Form& form)
    : backend_(backend),
      form_(form),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      fixed_(gtk_fixed_new()) {
  // A reference besides GTK's own, so that window_ stays a valid object until the destructor has
  // destroyed it and dropped this one.
  g_object_ref_sink(window_);
  gtk_widget_set_name(window_, kFormWidgetName);
  gtk_window_set_title(GTK_WINDOW(window_), form.caption().c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  backend.icon().attachTo(window_);
  gtk_widget_set_size_request(fixed_, form.clientWidth(), form.clientHeight());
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
  // A second control of the same name would take over the entry, and lookups would no longer find
  // the first.
  widgets_[name] = child;
}

GtkWidget* GtkFormPeer::widgetOf(const std::string& name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void GtkFormPeer::finishBuilding() {
  // Tab moves among the buttons in their tab order, disabled ones skipped by
  // GTK itself, and then on to the links.
  GList* chain = nullptr;
  for (Button* button : form_.tabChain()) chain = g_list_append(chain, widgetOf(button->name()));
  for (const auto& control : form_.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label != nullptr && !label->linkAddress().empty())
      chain = g_list_append(chain, widgetOf(label->name()));
  }
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
  g_list_free(chain);
  stageVoices_.describe(form_, *this);
  gtk_widget_show_all(fixed_);
}

void GtkFormPeer::show() {
  // The list is emptied before its steps run, so a later show does not repeat them.
  for (auto& step : std::exchange(firstShowSteps_, {})) step();
  themeFontFit_.fit(window_);
  GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(window_));
  const int width = form_.clientWidth();
  const int height = form_.clientHeight();
  Placement at =
      centredOn(0, 0, gdk_screen_get_width(screen), gdk_screen_get_height(screen), width, height);
  if (gdk_screen_get_n_monitors(screen) > 1 && form_.app().mainForm() != nullptr) {
    // With two 1920-pixel monitors side by side, a form 400 wide centred at left 1720 has its
    // middle at 1720 + 200 = 1920, the right one's first column; if the active window is on the
    // left one, the form is centred there instead. Without an active window (-1) the first
    // placement stands.
    const int active = activeMonitor(screen);
    const int landing =
        gdk_screen_get_monitor_at_point(screen, at.left + width / 2, at.top + height / 2);
    if (active >= 0 && landing != active) {
      GdkRectangle area;
      gdk_screen_get_monitor_geometry(screen, active, &area);
      at = centredOn(area.x, area.y, area.width, area.height, width, height);
    }
  }
  // A window already showing keeps its place and focus and is only presented.
  if (!gtk_widget_get_visible(window_)) {
    focusKeeper_.focusFirstEnabled();
    gtk_window_move(GTK_WINDOW(window_), at.left, at.top);
    // GTK sends no move when the position equals the one it asked for last
    // time, although the examiner may have moved the window since; so the
    // hidden X window is placed directly.
    if (GdkWindow* placed = gtk_widget_get_window(window_))
      gdk_window_move(placed, at.left, at.top);
  }
  gtk_window_present(GTK_WINDOW(window_));
}

void GtkFormPeer::hide() {
  gtk_widget_hide(window_);
}

}  // namespace ui::gtk
