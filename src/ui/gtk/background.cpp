#include "ui/gtk/background.h"

#include <sched.h>

namespace ui::gtk {

void yieldToForeground() {
  // Any thread may lower its own policy; where it cannot, it just runs as
  // it is.
  const sched_param none{};
  sched_setscheduler(0, SCHED_IDLE, &none);
}

}  // namespace ui::gtk
