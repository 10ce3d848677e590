/*
 * Connects the shared GTK start-up and backend base to this port: constructing the backend
 * installs the form style, and makeForm() pairs a form with its GtkFormPeer.
 */
#include "ui/gtk2/backend.h"

#include <gtk/gtk.h>

#include "ui/gtk2/form.h"
#include "ui/gtk_common/theme.h"

namespace ui::gtk2 {

bool initialise(int& argc, char**& argv, bus_check::SetForThisProgram setForThisProgram) {
  return gtk_common::initialise(argc, argv, setForThisProgram);
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon) : BackendBase(icon) {
  gtk_common::installFormStyle();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}

}  // namespace ui::gtk2
