#include "app/program.h"
#include "icon/icon.h"
#include "system/services.h"
#include "system/user_environment.h"
// The toolkit's port, chosen when building.
#if defined(CHRONETTA_TOOLKIT_GTK3)
#include "ui/gtk3/backend.h"
namespace toolkit = ui::gtk3;
#else
#include "ui/gtk2/backend.h"
namespace toolkit = ui::gtk2;
#endif

int main(int argc, char** argv) {
  // What the bus check sets for the toolkit's bridge, a browser started
  // later does not get.
  if (!toolkit::initialise(argc, argv, sys::setForThisProgram)) return 1;
  toolkit::GtkBackend backend(chronetta::windowIconProperty());
  // The system's own services; the local offset is fixed here, before the
  // first window is built.
  const sys::Services services;
  return app::runProgram(backend, services, argv[0]);
}
