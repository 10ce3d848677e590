#pragma once

#include <string>

#include "ui/backend.h"

namespace app {

// Start-up, the event loop and the end: returns the exit status (always 0).
// The toolkit behind `backend` is initialised already.
int runProgram(ui::Backend& backend, const std::string& executablePath);

}  // namespace app
