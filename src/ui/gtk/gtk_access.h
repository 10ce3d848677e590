#pragma once

#include <gtk/gtk.h>

#include "ui/form.h"

namespace ui::gtk {

class GtkFormPeer;

// Whether the accessibility modules are loaded, so that a screen reader can
// ask for the widgets' accessibles at all.
bool assistiveTechnologyCanAsk();

// What a screen reader needs beyond the captions, set only when one can ask:
// each progress bar is named after its stage heading, the label right above
// it (bars have no caption of their own), and linked to it as labelled and
// label; two stages with the same heading are told apart by the section of
// the interview they belong to. Each stage's "Далее" is described as ending its stage, since
// its caption is the same for all.
void describeForAssistiveTechnology(const Form& form, const GtkFormPeer& peer);

// Keeps a window's keyboard focus on an enabled button. GTK leaves the focus
// on a button that becomes disabled, where Space and Enter do nothing; the
// keeper moves it on once the running handler is over, when that handler's
// last change of state is known: to the button the handler enabled last (the
// next step of the interview, "Далее" rather than "Стоп"), else to the next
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
  void focusNextEnabledAfter(const Button* previous);

  const Form& form_;
  const GtkFormPeer& peer_;
  const Button* disabledFocus_ = nullptr;
  const Button* lastEnabled_ = nullptr;
  guint source_ = 0;
};

}  // namespace ui::gtk
