/*
 * Passes start-up to the common code and makes the form peers. The constructor installs the button
 * style first, because followThemeRule() then judges the styles in force.
 */
#include "ui/gtk2/gtk_backend.h"

#include <gtk/gtk.h>

#include "ui/gtk2/gtk_controls.h"
#include "ui/gtk2/gtk_form.h"
#include "ui/gtk2/gtk_surfaces.h"

namespace ui::gtk {

bool initialise(int& argc, char**& argv) {
  return gtk_common::initialise(argc, argv);
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon) : BackendBase(icon) {
  installButtonStyle();
  followThemeRule();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}

}  // namespace ui::gtk
