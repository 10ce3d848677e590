#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/form.h"
#include "ui/gtk/gtk_access.h"
#include "ui/gtk_common/form_peer_base.h"

namespace ui::gtk {

class GtkBackend;

// A form's window (ui/gtk_common/form_peer_base.h) on GTK+ 2: placed by the
// screen's monitors, the keyboard focus kept on an enabled button, the stages
// told to screen readers.
class GtkFormPeer : public gtk_common::FormPeerBase, public gtk_common::WidgetTable {
 public:
  GtkFormPeer(GtkBackend& backend, Form& form);

  void finishBuilding() override;

  GtkWidget* window() const override { return window_; }
  GtkWidget* widgetOf(const std::string& name) const override;
  FocusKeeper& focusKeeper() { return focusKeeper_; }
  StageVoices& stageVoices() { return stageVoices_; }

  static GtkFormPeer& of(const Form& form);

 private:
  Placement placement() const override;
  void focusFirstEnabled() override { focusKeeper_.focusFirstEnabled(); }

  FocusKeeper focusKeeper_{form_, *this};
  StageVoices stageVoices_;
};

}  // namespace ui::gtk
