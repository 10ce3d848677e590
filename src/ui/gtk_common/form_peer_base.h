#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/gtk_common/theme_font_fit.h"
#include "ui/gtk_common/window_icon.h"

namespace ui::gtk_common {

// A form's window: a GtkWindow with a GtkFixed of the form's client size (in
// logical pixels under GTK 3, which a HiDPI screen's scale multiplies); it
// cannot be resized or maximised. The controls' widgets are put on the
// GtkFixed by name. Each port's form peer derives from it and adds where the
// window goes on the screen, the keyboard focus and what screen readers are
// told.
class FormPeerBase : public FormPeer {
 public:
  ~FormPeerBase() override;
  FormPeerBase(const FormPeerBase&) = delete;
  FormPeerBase& operator=(const FormPeerBase&) = delete;

  void show() override;
  void hide() override;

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

  // The widget put under `name`, or nullptr.
  GtkWidget* widgetNamed(const std::string& name) const;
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
  // The window is about to appear: its first enabled button takes the focus.
  virtual void focusFirstEnabled() = 0;

  std::map<std::string, GtkWidget*> widgets_;
  std::vector<std::function<void()>> firstShowSteps_;
  ThemeFontFit themeFontFit_;
};

}  // namespace ui::gtk_common
