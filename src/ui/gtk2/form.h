#pragma once

#include <gtk/gtk.h>

#include <string>

#include "ui/form.h"
#include "ui/gtk_common/form_peer_base.h"

namespace ui::gtk2 {

class GtkBackend;

// A form's window (ui/gtk_common/form_peer_base.h) on GTK+ 2, placed by the
// screen's monitors.
class GtkFormPeer : public gtk_common::FormPeerBase {
 public:
  GtkFormPeer(GtkBackend& backend, Form& form);

  void finishBuilding() override;

  static GtkFormPeer& of(const Form& form);

 private:
  Placement placement() const override;
};

}  // namespace ui::gtk2
