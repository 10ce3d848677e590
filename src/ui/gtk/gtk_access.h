#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "ui/accessibility.h"
#include "ui/form.h"

namespace ui::gtk {

class GtkFormPeer;

// Whether the accessibility modules are loaded, so that a screen reader can
// ask for the widgets' accessibles at all.
bool assistiveTechnologyCanAsk();

// What a screen reader is told beyond the captions (ui/accessibility.h),
// set only when one can ask: the window is described by its section
// headings; each progress bar is named after its stage and labelled by its
// heading (and by its section heading where two stages share a heading),
// and described by its stage's time; each stage's "Далее" is described by
// its stage and that time. The times move on in steps of
// access::kTimeStepSeconds, so that a screen reader that speaks a changed
// description of the focused control says the time that often; the bars'
// changes of value are not told, which a screen reader would speak as bare
// percentages.
class StageVoices {
 public:
  // Called once the form is built.
  void describe(const Form& form, const GtkFormPeer& peer);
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

// Keeps a window's keyboard focus on an enabled button. GTK leaves the focus
// on a button that becomes disabled, where Space and Enter do nothing; the
// keeper moves it on once the running handler is over, when that handler's
// last change of state is known: to the button the handler enabled last (the
// next step of the interview, "Далее" rather than "Стоп"); after a stage's
// "Далее" whose next stage has none, to that stage's bar, where Space and
// Enter do nothing and the screen reader names the stage; else to the next
// enabled button in tab order.
class FocusKeeper {
 public:
  FocusKeeper(const Form& form, const GtkFormPeer& peer) : form_(form), peer_(peer) {}
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

  // The window is about to be shown: focus its first enabled button.
  void focusFirstEnabled();
  // `button` had the focus and is now disabled.
  void moveOnFrom(const Button& button);
  // `button` was enabled: it is the candidate should the focus be dead.
  void noteEnabled(const Button& button);

 private:
  static gboolean onCheck(gpointer self);
  void check();
  void schedule();
  bool focusNextStageBar(const Button* previous);
  void focusNextEnabledAfter(const Button* previous);

  const Form& form_;
  const GtkFormPeer& peer_;
  const Button* disabledFocus_ = nullptr;
  const Button* lastEnabled_ = nullptr;
  guint source_ = 0;
};

}  // namespace ui::gtk
