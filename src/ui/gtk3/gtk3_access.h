#pragma once

#include <gtk/gtk.h>

#include "ui/form.h"

namespace ui::gtk3 {

class GtkFormPeer;

// Before gtk_init: whether GTK's accessibility bridge can reach a bus, as
// ui/session_bus.h decides and arranges; returns whether assistive
// technologies can ask.
bool prepareAccessibilityBridge();

// Whether a screen reader can reach the program's accessibles at all.
bool assistiveTechnologyCanAsk();

// What a screen reader needs beyond the captions (ui/stage_access.h), set
// only when one can ask.
void describeForAssistiveTechnology(const Form& form, const GtkFormPeer& peer);

// Keeps a window's keyboard focus on an enabled button. GTK leaves the focus
// on a button that becomes disabled, where Space and Enter do nothing; the
// keeper moves it on once the running handler is over: to the button the
// handler enabled last, else to the next enabled button in tab order.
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

}  // namespace ui::gtk3
