#pragma once

#include <gtk/gtk.h>

#include "ui/form.h"
#include "ui/gtk_common/widget_table.h"

namespace ui::gtk_common {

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
  FocusKeeper(const Form& form, const WidgetTable& widgets) : form_(form), widgets_(widgets) {}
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
  const WidgetTable& widgets_;
  const Button* disabledFocus_ = nullptr;
  const Button* lastEnabled_ = nullptr;
  guint source_ = 0;
};

}  // namespace ui::gtk_common
