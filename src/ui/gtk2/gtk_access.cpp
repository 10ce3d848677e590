#include "ui/gtk2/gtk_access.h"

#include <atk/atk.h>

namespace ui::gtk {

bool assistiveTechnologyCanAsk() {
  // The accessibility modules name the toolkit; without them nothing ever
  // asks a widget for its accessible.
  return atk_get_toolkit_name() != nullptr;
}

}  // namespace ui::gtk
