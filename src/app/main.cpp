#include <gtk/gtk.h>

#include <cstdio>

#include "app/program.h"
#include "icon/icon.h"
#include "ui/gtk/gtk_backend.h"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr,
                 "chronetta: cannot open the display; start it from a desktop session "
                 "(or set DISPLAY)\n");
    return 1;
  }
  ui::gtk::GtkBackend backend(chronetta::windowIconProperty());
  return app::runProgram(backend, argv[0]);
}
