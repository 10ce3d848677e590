#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/gtk_common/focus_keeper.h"
#include "ui/gtk_common/stage_voices.h"
#include "ui/gtk_common/theme_font_fit.h"
#include "ui/gtk_common/widget_table.h"
#include "ui/gtk_common/window_icon.h"

namespace ui::gtk_common {

// A form's window: a GtkWindow with a GtkFixed of the form's client size (in
// logical pixels under GTK 3, which a HiDPI screen's scale multiplies); it
// cannot be resized or maximised. The controls' widgets are put on the
// GtkFixed by name. The keyboard focus is kept on an enabled button, and the
// stages are told to screen readers. Each port's form peer derives from it and
// adds where the window goes on the screen.
class FormPeerBase : public FormPeer, public WidgetTable {
 public:
  ~FormPeerBase() override;
  FormPeerBase(const FormPeerBase&) = delete;
  FormPeerBase& operator=(const FormPeerBase&) = delete;

  void show() override;
  void hide() override;

  // The peer of a form of this port.
  static FormPeerBase& of(const Form& form) { return static_cast<FormPeerBase&>(form.peer()); }

  GtkWidget* window() const override { return window_; }
  // The widget put under `name`, or nullptr.
  GtkWidget* widgetOf(const std::string& name) const override;
  FocusKeeper& focusKeeper() { return focusKeeper_; }
  StageVoices& stageVoices() { return stageVoices_; }

  // Places a control's widget at fixed pixels.
  void put(const std::string& name, GtkWidget* child, const Rect& rect);
  // Runs `step` when the window is shown for the first time, before GTK
  // lays it out.
  void beforeFirstShow(std::function<void()> step) { firstShowSteps_.push_back(std::move(step)); }
  // The captions in the desktop's font, fitted when the window is first shown.
  ThemeFontFit& themeFontFit() { return themeFontFit_; }

 protected:
  // `area`: the GtkFixed the controls go on, of the form's client size.
  FormPeerBase(Form& form, const WindowIcon& icon, GtkWidget* area);

  // Tab moves among the buttons in their tab order, disabled ones skipped by
  // GTK itself, and then on to the links.
  void setTabChain();
  // The GDK window of the application's active window, or nullptr: a later
  // form goes to that window's monitor.
  static GdkWindow* activeWindow();

  Form& form_;
  GtkWidget* window_;
  GtkWidget* fixed_;

 private:
  // Where the window is to appear, as each toolkit tells of the screen and
  // its monitors. Placement is the window manager's to honour on X11; a
  // Wayland compositor places windows itself.
  virtual Placement placement() const = 0;

  std::map<std::string, GtkWidget*> widgets_;
  FocusKeeper focusKeeper_{form_, *this};
  StageVoices stageVoices_;
  std::vector<std::function<void()>> firstShowSteps_;
  ThemeFontFit themeFontFit_;
};

}  // namespace ui::gtk_common
