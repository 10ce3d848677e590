#include "ui/gtk_common/form_peer_base.h"

#include <utility>

#include "ui/gtk_common/form_name.h"
#include "ui/gtk_common/x11.h"

namespace ui::gtk_common {

namespace {

extern "C" gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer form) {
  static_cast<Form*>(form)->closeByUser();
  return TRUE;  // the form decides; GTK must not destroy the window
}

}  // namespace

FormPeerBase::FormPeerBase(Form& form, const WindowIcon& icon, GtkWidget* area)
    : form_(form), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), fixed_(area) {
  g_object_ref_sink(window_);
  gtk_widget_set_name(window_, kFormWidgetName);
  gtk_window_set_title(GTK_WINDOW(window_), form.caption().c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  icon.attachTo(window_);
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), &form);
}

FormPeerBase::~FormPeerBase() {
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

void FormPeerBase::put(const std::string& name, GtkWidget* child, const Rect& rect) {
  gtk_fixed_put(GTK_FIXED(fixed_), child, rect.left, rect.top);
  widgets_[name] = child;
}

GtkWidget* FormPeerBase::widgetOf(const std::string& name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormPeerBase::setTabChain() {
  // GTK 3.24 calls an explicit chain outdated, but keeps it: GTK 4 drops it
  // together with window placement.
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
}

GdkWindow* FormPeerBase::activeWindow() {
  GList* toplevels = gtk_window_list_toplevels();
  GdkWindow* found = nullptr;
  for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next) {
    GtkWindow* window = GTK_WINDOW(it->data);
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdkWindow != nullptr && gtk_window_is_active(window)) found = gdkWindow;
  }
  g_list_free(toplevels);
  return found;
}

void FormPeerBase::show() {
  for (auto& step : std::exchange(firstShowSteps_, {})) step();
  themeFontFit_.fit();
  const Placement at = placement();
  if (!gtk_widget_get_visible(window_)) {
    focusKeeper_.focusFirstEnabled();
    gtk_window_move(GTK_WINDOW(window_), at.left, at.top);
    // GTK sends no move when the position equals the one it asked for last
    // time, although the examiner may have moved the window since; so the
    // hidden X window is placed directly.
    GdkWindow* placed = gtk_widget_get_window(window_);
    if (placed != nullptr && onX11()) gdk_window_move(placed, at.left, at.top);
  }
  gtk_window_present(GTK_WINDOW(window_));
}

void FormPeerBase::hide() {
  gtk_widget_hide(window_);
}

}  // namespace ui::gtk_common
