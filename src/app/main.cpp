#include "app/program.h"
#include "icon/icon.h"
#include "ui/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  if (!ui::gtk::initialise(argc, argv)) return 1;
  ui::gtk::GtkBackend backend(chronetta::windowIconProperty());
  return app::runProgram(backend, argv[0]);
}
