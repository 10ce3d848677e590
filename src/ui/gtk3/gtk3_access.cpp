#include "ui/gtk3/gtk3_access.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/accessibility_bus.h"
#include "ui/gtk3/gtk3_form.h"
#include "ui/session_bus.h"
#include "ui/stage_access.h"

namespace ui::gtk3 {

namespace {

bool canAsk = false;

}  // namespace

bool prepareAccessibilityBridge() {
  return canAsk = ui::prepareAccessibilityBridge(lookUpAccessibilityBus);
}

bool assistiveTechnologyCanAsk() {
  return canAsk;
}

void describeForAssistiveTechnology(const Form& form, const GtkFormPeer& peer) {
  if (!assistiveTechnologyCanAsk()) return;
  for (const StageAccess& stage : stagesForAssistiveTechnology(form)) {
    AtkObject* bar = gtk_widget_get_accessible(peer.widgetOf(stage.bar->name()));
    AtkObject* heading = gtk_widget_get_accessible(peer.widgetOf(stage.heading->name()));
    atk_object_set_name(bar, stage.name.c_str());
    atk_object_add_relationship(bar, ATK_RELATION_LABELLED_BY, heading);
    atk_object_add_relationship(heading, ATK_RELATION_LABEL_FOR, bar);
    if (stage.next != nullptr)
      atk_object_set_description(gtk_widget_get_accessible(peer.widgetOf(stage.next->name())),
                                 stage.nextDescription.c_str());
  }
}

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
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(peer_.window()));
  if (focus != nullptr && gtk_widget_is_sensitive(focus)) return;
  if (enabled != nullptr && enabled->enabled()) {
    gtk_widget_grab_focus(peer_.widgetOf(enabled->name()));
    return;
  }
  focusNextEnabledAfter(previous);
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
      gtk_widget_grab_focus(peer_.widgetOf(candidate->name()));
      return;
    }
  }
  // Nothing enabled: no focus at all rather than a dead one.
  gtk_window_set_focus(GTK_WINDOW(peer_.window()), nullptr);
}

}  // namespace ui::gtk3
