#include "ui/gtk_common/focus_keeper.h"

#include <algorithm>
#include <vector>

#include "ui/accessibility.h"

namespace ui::gtk_common {

FocusKeeper::~FocusKeeper() {
  if (source_ != 0) g_source_remove(source_);
}

void FocusKeeper::focusFirstEnabled() {
  disabledFocus_ = nullptr;
  lastEnabled_ = nullptr;
  focusNextEnabledAfter(nullptr);
}

void FocusKeeper::moveOnFrom(const Button& button) {
  disabledFocus_ = &button;
  schedule();
}

void FocusKeeper::noteEnabled(const Button& button) {
  // Checked after every handler that enables a button, so the candidate is
  // never left over from an earlier one.
  lastEnabled_ = &button;
  schedule();
}

void FocusKeeper::schedule() {
  // Above the priority of input events, so that a key pressed right after
  // the handler finds the focus already moved.
  if (source_ == 0)
    source_ = g_idle_add_full(G_PRIORITY_HIGH, &FocusKeeper::onCheck, this, nullptr);
}

gboolean FocusKeeper::onCheck(gpointer self) {
  auto* keeper = static_cast<FocusKeeper*>(self);
  keeper->source_ = 0;
  keeper->check();
  return FALSE;
}

void FocusKeeper::check() {
  const Button* previous = disabledFocus_;
  const Button* enabled = lastEnabled_;
  disabledFocus_ = nullptr;
  lastEnabled_ = nullptr;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widgets_.window()));
  const bool live = enabled != nullptr && enabled->enabled();
  // A bar holds the focus only until a button is there to take it.
  const bool keep =
      focus != nullptr && gtk_widget_is_sensitive(focus) && !(live && GTK_IS_PROGRESS_BAR(focus));
  if (keep) return;
  if (live) {
    gtk_widget_grab_focus(widgets_.widgetOf(enabled->name()));
    return;
  }
  if (focusNextStageBar(previous)) return;
  focusNextEnabledAfter(previous);
}

bool FocusKeeper::focusNextStageBar(const Button* previous) {
  if (previous == nullptr) return false;
  const std::vector<access::Stage> stages = access::stagesOf(form_);
  const auto ended = std::find_if(stages.begin(), stages.end(), [previous](const access::Stage& s) {
    return s.next == previous;
  });
  if (ended == stages.end() || ended + 1 == stages.end() || (ended + 1)->next != nullptr)
    return false;
  GtkWidget* bar = widgets_.widgetOf((ended + 1)->bar->name());
  // Out of the Tab chain all the same: Tab goes on to the buttons.
  gtk_widget_set_can_focus(bar, TRUE);
  gtk_widget_grab_focus(bar);
  return true;
}

void FocusKeeper::focusNextEnabledAfter(const Button* previous) {
  const std::vector<Button*> chain = form_.tabChain();
  if (chain.empty()) return;
  const auto at = std::find(chain.begin(), chain.end(), previous);
  const std::size_t start =
      at == chain.end() ? 0 : static_cast<std::size_t>(at - chain.begin()) + 1;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const Button* candidate = chain[(start + i) % chain.size()];
    if (candidate->enabled()) {
      gtk_widget_grab_focus(widgets_.widgetOf(candidate->name()));
      return;
    }
  }
  // Nothing enabled: no focus at all rather than a dead one.
  gtk_window_set_focus(GTK_WINDOW(widgets_.window()), nullptr);
}

}  // namespace ui::gtk_common
