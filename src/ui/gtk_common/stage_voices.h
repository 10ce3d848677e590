#pragma once

#include <atk/atk.h>

#include <vector>

#include "ui/accessibility.h"
#include "ui/form.h"
#include "ui/gtk_common/widget_table.h"

namespace ui::gtk_common {

// What a screen reader is told beyond the captions (ui/accessibility.h),
// set only when one can ask: the button the window opens on is described
// by the window's section headings; each progress bar is labelled by its
// heading (and by its section heading where two stages share a heading),
// named as those read, and described by its stage's time; each stage's
// "Далее" is described by its stage and that time. The times move on in
// steps of access::kTimeStepSeconds, so that a screen reader that speaks a
// changed description of the focused control says the time that often; the
// bars' changes of value are not told, which a screen reader would speak as
// bare percentages (under GTK 3 the port's bar keeps quiet itself).
class StageVoices {
 public:
  // Called once the form is built; `canAsk`: whether a screen reader can
  // reach the program's accessibles at all.
  void describe(const Form& form, const WidgetTable& widgets, bool canAsk);
  // A bar's position changed: its stage's time, when it moved on a step.
  void barMoved(const ProgressBar& bar);

 private:
  struct Voice {
    access::Stage stage;
    AtkObject* bar;
    AtkObject* next;  // nullptr for the last stage
    int step;
  };
  void tell(Voice& voice);

  std::vector<Voice> voices_;
};

}  // namespace ui::gtk_common
