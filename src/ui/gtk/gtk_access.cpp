#include "ui/gtk/gtk_access.h"

#include <algorithm>
#include <string>

#include "ui/gtk/gtk_form.h"

namespace ui::gtk {

bool assistiveTechnologyCanAsk() {
  // The accessibility modules name the toolkit; without them nothing ever
  // asks a widget for its accessible.
  return atk_get_toolkit_name() != nullptr;
}

void StageVoices::describe(const Form& form, const GtkFormPeer& peer) {
  voices_.clear();
  if (!assistiveTechnologyCanAsk()) return;
  const auto accessible = [&peer](const Control& control) {
    return gtk_widget_get_accessible(peer.widgetOf(control.name()));
  };
  const std::string about = access::formDescription(form);
  if (!about.empty())
    atk_object_set_description(gtk_widget_get_accessible(peer.window()), about.c_str());
  for (const access::Stage& stage : access::stagesOf(form)) {
    // The bar has its fraction already: an accessible made before that would
    // lose its value interface.
    AtkObject* bar = accessible(*stage.bar);
    atk_object_set_name(bar, stage.name.c_str());
    // The accessible tells of every change of the bar's value, which a
    // screen reader speaks as a bare percentage at a pace of its own; the
    // stage's time in steps takes its place. The value stays readable.
    GtkProgress* progress = GTK_PROGRESS(peer.widgetOf(stage.bar->name()));
    g_signal_handlers_block_matched(progress->adjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                    nullptr, bar);
    // Labelled by all of its name's headings, so that a screen reader that
    // reads the label and then the name where they differ reads it once.
    for (const Label* label : {stage.section, stage.heading}) {
      if (label == nullptr) continue;
      atk_object_add_relationship(bar, ATK_RELATION_LABELLED_BY, accessible(*label));
      atk_object_add_relationship(accessible(*label), ATK_RELATION_LABEL_FOR, bar);
    }
    AtkObject* next = stage.next != nullptr ? accessible(*stage.next) : nullptr;
    voices_.push_back({stage, bar, next, 0});
    tell(voices_.back());
  }
}

void StageVoices::barMoved(const ProgressBar& bar) {
  for (Voice& voice : voices_) {
    if (voice.stage.bar != &bar) continue;
    if (access::timeStep(voice.stage, bar.position()) != voice.step) tell(voice);
    return;
  }
}

void StageVoices::tell(Voice& voice) {
  const int position = voice.stage.bar->position();
  voice.step = access::timeStep(voice.stage, position);
  atk_object_set_description(voice.bar, access::stageTime(voice.stage, position).c_str());
  if (voice.next != nullptr)
    atk_object_set_description(voice.next, access::stageStatus(voice.stage, position).c_str());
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
  const bool live = enabled != nullptr && enabled->enabled();
  // A bar holds the focus only until a button is there to take it.
  const bool keep =
      focus != nullptr && gtk_widget_is_sensitive(focus) && !(live && GTK_IS_PROGRESS_BAR(focus));
  if (keep) return;
  if (live) {
    gtk_widget_grab_focus(peer_.widgetOf(enabled->name()));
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
  GtkWidget* bar = peer_.widgetOf((ended + 1)->bar->name());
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
      gtk_widget_grab_focus(peer_.widgetOf(candidate->name()));
      return;
    }
  }
  // Nothing enabled: no focus at all rather than a dead one.
  gtk_window_set_focus(GTK_WINDOW(peer_.window()), nullptr);
}

}  // namespace ui::gtk
