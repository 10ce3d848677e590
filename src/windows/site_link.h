#pragma once

namespace sys {
struct Services;
}

namespace ui {
class Application;
}

namespace windows {

// The footer link of both windows: starts the installed browser on the
// site, or asks the examiner in a box to install one.
void openSite(ui::Application& app, const sys::Services& services);

}  // namespace windows
