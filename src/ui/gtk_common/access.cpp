#include "ui/gtk_common/access.h"

#include <atk/atk.h>
#include <link.h>

#include <cstring>

#include "ui/bus_check/accessibility_bus.h"

namespace ui::gtk_common {

namespace {

bool busReached = false;

// The bridge comes as a GTK+ 2 module (gtk-2.0/modules/libatk-bridge.so)
// or, in GTK 3, as the library GTK links (libatk-bridge-2.0.so.0).
bool bridgeLoaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, std::size_t, void*) {
               return info->dlpi_name != nullptr &&
                              std::strstr(info->dlpi_name, "libatk-bridge") != nullptr
                          ? 1
                          : 0;
             },
             nullptr) != 0;
}

}  // namespace

void checkAccessibilityBus(bus_check::SetForThisProgram setForThisProgram) {
  using namespace bus_check;
  BridgeSources sources;
  sources.rootWindowBus = rootWindowAccessibilityBus;
  sources.rootWindowOnlyOnX11 = rootWindowOnlyOnX11;
  sources.lookUp = lookUpAccessibilityBus;
  sources.setForThisProgram = setForThisProgram;
  busReached = prepareAccessibilityBridge(sources);
}

bool assistiveTechnologyCanAsk() {
  // Without the toolkit's accessibles (GTK+ 2 without gail) the toolkit has
  // no name in ATK, and nothing ever asks a widget for its accessible.
  return busReached && atk_get_toolkit_name() != nullptr && bridgeLoaded();
}

}  // namespace ui::gtk_common
