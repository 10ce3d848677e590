/*
 * Turns GTK's default main context by hand so that a test can wait for a condition, then finds the
 * dialog on screen and picks out its buttons and labels. runFor is runUntil with the clock as its
 * condition. DialogWatch works from a timeout source instead, because a dialog's nested loop still
 * dispatches that source while the test itself is blocked. poll and the destructor share the
 * source id, where 0 means that nothing is left to remove.
 */
#include "gtk_probe.h"

namespace gtk_tests {

bool displayOpen = false;

namespace {

extern "C" gboolean wake(gpointer) {
  return G_SOURCE_CONTINUE;
}

void collectLabels(GtkWidget* widget, GtkWidget* skip, std::vector<GtkLabel*>& out) {
  // Cuts off the whole subtree under `skip`, so button captions stay out of the result.
  if (widget == skip) return;
  if (GTK_IS_LABEL(widget)) out.push_back(GTK_LABEL(widget));
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* it = children; it != nullptr; it = it->next) {
    collectLabels(GTK_WIDGET(it->data), skip, out);
  }
  g_list_free(children);
}

}  // namespace

bool runUntil(const std::function<bool()>& done, int limitMs) {
  // A heartbeat, so that a wait with no events still sees the limit.
  const guint heartbeat = g_timeout_add(5, wake, nullptr);
  // Widened before the multiplication: 3,000,000 ms is already 3,000,000,000 µs, too much for an
  // int.
  const gint64 deadline = nowUs() + gint64{limitMs} * 1000;
  while (!done() && nowUs() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(heartbeat);
  // Asked again, so that a condition met by the last iteration counts even past the deadline.
  return done();
}

void runFor(int ms) {
  const gint64 end = nowUs() + gint64{ms} * 1000;
  // The spare second lets the condition end the wait before the limit does: 200 ms runs under a
  // limit of 1200.
  runUntil([end] { return nowUs() >= end; }, ms + 1000);
}

GtkDialog* visibleDialog() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* it = toplevels; it != nullptr; it = it->next) {
    GtkWidget* window = GTK_WIDGET(it->data);
    if (GTK_IS_DIALOG(window) && gtk_widget_get_mapped(window)) found = GTK_DIALOG(window);
  }
  g_list_free(toplevels);
  return found;
}

std::vector<GtkButton*> dialogButtons(GtkDialog* dialog) {
  std::vector<GtkButton*> buttons;
  GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(dialog)));
  for (GList* it = children; it != nullptr; it = it->next) {
    if (GTK_IS_BUTTON(it->data)) buttons.push_back(GTK_BUTTON(it->data));
  }
  g_list_free(children);
  return buttons;
}

std::vector<GtkLabel*> messageLabels(GtkDialog* dialog) {
  std::vector<GtkLabel*> labels;
  collectLabels(GTK_WIDGET(dialog), gtk_dialog_get_action_area(dialog), labels);
  return labels;
}

void sendDelete(GtkWidget* window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference to the window, so the event needs one of its own.
  event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

DialogWatch::DialogWatch(std::function<void(GtkDialog*)> inspect, int limitMs)
    : inspect_(std::move(inspect)), deadline_(nowUs() + gint64{limitMs} * 1000) {
  source_ = g_timeout_add(10, &DialogWatch::poll, this);
}

DialogWatch::~DialogWatch() {
  if (source_ != 0) g_source_remove(source_);
}

gboolean DialogWatch::poll(gpointer self) {
  auto* watch = static_cast<DialogWatch*>(self);
  GtkDialog* dialog = visibleDialog();
  if (dialog == nullptr) {
    if (nowUs() < watch->deadline_) return G_SOURCE_CONTINUE;
    ADD_FAILURE() << "no dialog came on screen";
    watch->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  // Cleared before inspect_ runs: the return below destroys the source, and the destructor must
  // not remove it again.
  watch->source_ = 0;
  watch->seen_ = true;
  watch->inspect_(dialog);
  return G_SOURCE_REMOVE;
}

}  // namespace gtk_tests
