/*
 * Starts GTK 3 and makes its form peers; initialise() has to succeed first, because the
 * constructor already installs the style that the forms rely on.
 */
#include "ui/gtk3/backend.h"

#include "ui/gtk3/form.h"
#include "ui/gtk_common/theme.h"

namespace ui::gtk3 {

bool initialise(int& argc, char**& argv, bus_check::SetForThisProgram setForThisProgram) {
  return gtk_common::initialise(argc, argv, setForThisProgram);
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon) : BackendBase(icon) {
  gtk_common::installFormStyle();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}

}  // namespace ui::gtk3
