#include "ui/gtk3/gtk3_backend.h"

#include "ui/gtk3/gtk3_access.h"
#include "ui/gtk3/gtk3_controls.h"
#include "ui/gtk3/gtk3_css.h"
#include "ui/gtk3/gtk3_form.h"

namespace ui::gtk3 {

bool initialise(int& argc, char**& argv) {
  return gtk_common::initialise(argc, argv, [] { prepareAccessibilityBridge(); });
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon)
    : BackendBase(icon, assistiveTechnologyCanAsk) {
  installFormStyle();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}
std::unique_ptr<LabelPeer> GtkBackend::makeLabel(Label& label) {
  return makeLabelPeer(label);
}
std::unique_ptr<ButtonPeer> GtkBackend::makeButton(Button& button) {
  return makeButtonPeer(button);
}
std::unique_ptr<ProgressBarPeer> GtkBackend::makeProgressBar(ProgressBar& bar) {
  return makeProgressBarPeer(bar);
}

}  // namespace ui::gtk3
