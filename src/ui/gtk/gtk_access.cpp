#include "ui/gtk/gtk_access.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/gtk/gtk_form.h"
#include "ui/text.h"

namespace ui::gtk {

namespace {

// How far above a bar its heading's rectangle may end, in pixels.
constexpr int kHeadingGap = 8;

bool overlapsHorizontally(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width;
}

// The nearest label above `below` that overlaps it horizontally, ending at
// most `gap` pixels above it (any distance when `gap` is negative), whose
// font is larger than `thanPixels`.
const Label* labelAbove(const Form& form, const Rect& below, int gap, int thanPixels) {
  const Label* best = nullptr;
  for (const auto& control : form.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label == nullptr || label->font().pixels <= thanPixels) continue;
    const Rect& l = label->rect();
    const int bottom = l.top + l.height;
    const bool above = bottom <= below.top && (gap < 0 || bottom >= below.top - gap);
    if (above && overlapsHorizontally(l, below) &&
        (best == nullptr || bottom > best->rect().top + best->rect().height))
      best = label;
  }
  return best;
}

// A heading as a name: one line, without the colon that leads to its bar.
std::string nameOf(const Label& heading) {
  std::string name = normaliseLineBreaks(heading.caption());
  for (char& c : name) {
    if (c == '\n') c = ' ';
  }
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

struct Stage {
  const ProgressBar* bar;
  const Label* heading;
  std::string name;
};

std::vector<Stage> stagesOf(const Form& form) {
  std::vector<Stage> stages;
  for (const auto& control : form.controls()) {
    const auto* bar = dynamic_cast<const ProgressBar*>(control.get());
    if (bar == nullptr) continue;
    if (const Label* heading = labelAbove(form, bar->rect(), kHeadingGap, 0))
      stages.push_back({bar, heading, nameOf(*heading)});
  }
  // Two stages with the same heading are told apart by their sections of
  // the interview: the nearest heading in a larger font above each.
  std::vector<std::string> named;
  for (const Stage& stage : stages) named.push_back(stage.name);
  for (Stage& stage : stages) {
    if (std::count(named.begin(), named.end(), stage.name) < 2) continue;
    if (const Label* section =
            labelAbove(form, stage.heading->rect(), -1, stage.heading->font().pixels))
      stage.name = nameOf(*section) + ". " + stage.name;
  }
  return stages;
}

// The stage's Next button: level with its bar, right of it.
const Button* nextButtonOf(const Form& form, const ProgressBar& bar) {
  const Rect& b = bar.rect();
  for (const auto& control : form.controls()) {
    const auto* button = dynamic_cast<const Button*>(control.get());
    if (button != nullptr && button->rect().top == b.top && button->rect().left >= b.left + b.width)
      return button;
  }
  return nullptr;
}

}  // namespace

bool assistiveTechnologyCanAsk() {
  // The accessibility modules name the toolkit; without them nothing ever
  // asks a widget for its accessible.
  return atk_get_toolkit_name() != nullptr;
}

void describeForAssistiveTechnology(const Form& form, const GtkFormPeer& peer) {
  if (!assistiveTechnologyCanAsk()) return;
  for (const Stage& stage : stagesOf(form)) {
    // The bar has its fraction already: an accessible made before that would
    // lose its value interface.
    AtkObject* bar = gtk_widget_get_accessible(peer.widgetOf(stage.bar->name()));
    AtkObject* heading = gtk_widget_get_accessible(peer.widgetOf(stage.heading->name()));
    atk_object_set_name(bar, stage.name.c_str());
    atk_object_add_relationship(bar, ATK_RELATION_LABELLED_BY, heading);
    atk_object_add_relationship(heading, ATK_RELATION_LABEL_FOR, bar);
    if (const Button* next = nextButtonOf(form, *stage.bar)) {
      const std::string description = "Завершает этап: " + stage.name;
      atk_object_set_description(gtk_widget_get_accessible(peer.widgetOf(next->name())),
                                 description.c_str());
    }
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
