#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/form.h"
#include "ui/gtk3/gtk3_access.h"
#include "ui/gtk_common/theme_font_fit.h"

namespace ui::gtk3 {

class GtkBackend;

// A GtkWindow with a GtkFixed of the form's client size in logical pixels;
// it cannot be resized or maximised.
class GtkFormPeer : public FormPeer {
 public:
  GtkFormPeer(GtkBackend& backend, Form& form);
  ~GtkFormPeer() override;

  void show() override;
  void hide() override;
  void finishBuilding() override;

  GtkWidget* window() const { return window_; }
  // Places a control's widget at fixed pixels.
  void put(const std::string& name, GtkWidget* child, const Rect& rect);
  GtkWidget* widgetOf(const std::string& name) const;
  FocusKeeper& focusKeeper() { return focusKeeper_; }
  StageVoices& stageVoices() { return stageVoices_; }
  // Runs `step` when the window is shown for the first time, before GTK
  // lays it out.
  void beforeFirstShow(std::function<void()> step) { firstShowSteps_.push_back(std::move(step)); }
  // The captions in the desktop's font, fitted when the window is first shown.
  gtk_common::ThemeFontFit& themeFontFit() { return themeFontFit_; }

  static GtkFormPeer& of(const Form& form);

 private:
  Form& form_;
  GtkWidget* window_;
  GtkWidget* fixed_;
  std::map<std::string, GtkWidget*> widgets_;
  FocusKeeper focusKeeper_{form_, *this};
  StageVoices stageVoices_;
  std::vector<std::function<void()>> firstShowSteps_;
  gtk_common::ThemeFontFit themeFontFit_;
};

}  // namespace ui::gtk3
