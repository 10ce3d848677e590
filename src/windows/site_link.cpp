/*
 * Hands the site address to the browser service and shows a box only when no browser is installed;
 * other results pass silently.
 */
#include "windows/site_link.h"

#include "system/services.h"
#include "ui/application.h"
#include "windows/messages.h"
#include "windows/site_config.h"

namespace windows {

void openSite(ui::Application& app, const sys::Services& services) {
  if (services.browsers.open(kSiteAddress) == sys::BrowserStart::NoneInstalled) {
    app.messageBox(kNoBrowser);
  }
}

}  // namespace windows
