#pragma once

#include "app/site_config.h"

namespace app {

// The footer's click: opens the maker's site in a browser, or says which
// browsers to install.
void openSite();

}  // namespace app
