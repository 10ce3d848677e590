#include "ui/gtk_common/stage_voices.h"

#include <gtk/gtk.h>

#include <string>

namespace ui::gtk_common {

void StageVoices::describe(const Form& form, const WidgetTable& widgets, bool canAsk) {
  voices_.clear();
  if (!canAsk) return;
  const auto accessible = [&widgets](const Control& control) {
    return gtk_widget_get_accessible(widgets.widgetOf(control.name()));
  };
  const std::string about = access::formDescription(form);
  if (const Button* opening = access::openingButton(form); opening != nullptr && !about.empty())
    atk_object_set_description(accessible(*opening), about.c_str());
  for (const access::Stage& stage : access::stagesOf(form)) {
    // The bar has its fraction already: an accessible made before that would
    // lose its value interface.
    AtkObject* bar = accessible(*stage.bar);
    atk_object_set_name(bar, access::barName(stage).c_str());
#if !GTK_CHECK_VERSION(3, 0, 0)
    // The accessible tells of every change of the bar's value, which a
    // screen reader speaks as a bare percentage at a pace of its own; the
    // stage's time in steps takes its place. The value stays readable.
    GtkProgress* progress = GTK_PROGRESS(widgets.widgetOf(stage.bar->name()));
    g_signal_handlers_block_matched(progress->adjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                    nullptr, bar);
#endif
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

}  // namespace ui::gtk_common
