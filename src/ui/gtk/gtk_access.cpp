#include "ui/gtk/gtk_access.h"

#include <algorithm>
#include <vector>

#include "ui/gtk/gtk_form.h"
#include "ui/text.h"

namespace ui::gtk {

namespace {

// How far above a bar its heading's rectangle may end, in pixels.
constexpr int kHeadingGap = 8;

const Label* headingAbove(const Form& form, const ProgressBar& bar) {
  const Rect& b = bar.rect();
  const Label* best = nullptr;
  for (const auto& control : form.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label == nullptr) continue;
    const Rect& l = label->rect();
    const int bottom = l.top + l.height;
    const bool above = bottom <= b.top && bottom >= b.top - kHeadingGap;
    const bool overlaps = l.left < b.left + b.width && b.left < l.left + l.width;
    if (above && overlaps && (best == nullptr || bottom > best->rect().top + best->rect().height))
      best = label;
  }
  return best;
}

// Whether a screen reader can see the program: GTK's accessibility modules
// load with the toolkit and register real accessibles for its widgets; else
// every widget gets an inert one, and naming it would be work for nothing.
bool accessibilityLoaded() {
  static const bool loaded = [] {
    AtkObjectFactory* factory =
        atk_registry_get_factory(atk_get_default_registry(), GTK_TYPE_WIDGET);
    return factory != nullptr && !ATK_IS_NO_OP_OBJECT_FACTORY(factory);
  }();
  return loaded;
}

}  // namespace

void nameBarsAfterHeadings(const Form& form, const GtkFormPeer& peer) {
  if (!accessibilityLoaded()) return;
  for (const auto& control : form.controls()) {
    const auto* bar = dynamic_cast<const ProgressBar*>(control.get());
    if (bar == nullptr) continue;
    const Label* heading = headingAbove(form, *bar);
    if (heading == nullptr) continue;
    // The bar has its fraction already: an accessible made before that would
    // lose its value interface.
    AtkObject* barAccessible = gtk_widget_get_accessible(peer.widgetOf(bar->name()));
    AtkObject* labelAccessible = gtk_widget_get_accessible(peer.widgetOf(heading->name()));
    atk_object_set_name(barAccessible, normaliseLineBreaks(heading->caption()).c_str());
    atk_object_add_relationship(barAccessible, ATK_RELATION_LABELLED_BY, labelAccessible);
    atk_object_add_relationship(labelAccessible, ATK_RELATION_LABEL_FOR, barAccessible);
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

}  // namespace ui::gtk
