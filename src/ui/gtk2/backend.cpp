#include "ui/gtk2/backend.h"

#include <gtk/gtk.h>

#include <cstring>

#include "ui/accessibility_bus.h"
#include "ui/gtk2/form.h"
#include "ui/gtk2/gtk_access.h"
#include "ui/gtk_common/theme.h"
#include "ui/session_bus.h"

namespace ui::gtk {

bool initialise(int& argc, char**& argv) {
  return gtk_common::initialise(argc, argv, [] {
    // The accessibility modules load the bridge to the accessibility bus.
    const char* modules = g_getenv("GTK_MODULES");
    if (modules != nullptr && std::strstr(modules, "atk-bridge") != nullptr)
      prepareAccessibilityBridge(lookUpAccessibilityBus);
  });
}

GtkBackend::GtkBackend(std::span<const std::uint32_t> icon)
    : BackendBase(icon, assistiveTechnologyCanAsk) {
  gtk_common::installFormStyle();
}

std::unique_ptr<FormPeer> GtkBackend::makeForm(Form& form) {
  return std::make_unique<GtkFormPeer>(*this, form);
}

}  // namespace ui::gtk
