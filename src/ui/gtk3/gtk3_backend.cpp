/*
 * Passes start-up to the shared GTK code and installs the forms' CSS in the constructor, so it is
 * in place before makeForm() runs.
 */
#include "ui/gtk3/gtk3_backend.h"

#include "ui/gtk3/gtk3_css.h"
#include "ui/gtk3/gtk3_form.h"

namespace ui::gtk3 {

bool initialise(int& argc, char**& argv) {
  return gtk_common::initialise(argc, argv);
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon) : BackendBase(icon) {
  installFormStyle();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}

}  // namespace ui::gtk3
