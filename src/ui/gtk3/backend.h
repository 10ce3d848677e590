#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/gtk_common/backend_base.h"

namespace ui::gtk3 {

// Initialises GTK 3 from the command line, which may hold the toolkit's own
// options, after the accessibility bus check (gtk_common::initialise). Without a display to open it
// says so on standard error and returns false.
bool initialise(int& argc, char**& argv, bus_check::SetForThisProgram setForThisProgram);

// The real backend on GTK 3: widgets placed at fixed logical pixels (a
// HiDPI screen's scale multiplies them), the shared timerfd timers,
// GtkMessageDialog boxes (ui/gtk_common/backend_base.h). initialise() must
// have succeeded.
class GtkBackend : public gtk_common::BackendBase {
 public:
  // `icon`: the windows' icon as the _NET_WM_ICON property holds it.
  explicit GtkBackend(std::span<const std::uint32_t> icon);

  std::unique_ptr<FormPeer> makeForm(Form& form) override;
};

}  // namespace ui::gtk3
