#include "app/program.h"
#include "icon/icon.h"
#include "system/services.h"
#include "ui/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  if (!ui::gtk::initialise(argc, argv)) return 1;
  ui::gtk::GtkBackend backend(chronetta::windowIconProperty());
  // The system's own services; the local offset is fixed here, before the
  // first window is built.
  const sys::Services services;
  return app::runProgram(backend, services, argv[0]);
}
