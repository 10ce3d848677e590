#include "app/site_link.h"

#include "app/platform.h"
#include "system/spawn.h"
#include "ui/application.h"

namespace app {

namespace {

struct Browser {
  std::string path;  // whose existence selects the browser
  std::string program;
};

Browser chromium{kChromiumPath, "chromium"};
Browser firefox{kFirefoxPath, "firefox"};
BrowserStarter starter;

}  // namespace

void openSite() {
  for (const Browser* browser : {&chromium, &firefox}) {
    if (!exists(browser->path)) continue;
    // Failing to start is not reported, and the next browser is not tried.
    const std::vector<std::string> args{kSiteAddress};
    if (starter) {
      starter(browser->program, args);
    } else {
      sys::startDetached(browser->program, args);
    }
    return;
  }
  ui::app().messageBox(kNoBrowserMessage);
}

void setBrowserStarter(BrowserStarter replacement) {
  starter = std::move(replacement);
}

void setBrowserPaths(std::string chromiumPath, std::string firefoxPath) {
  chromium.path = std::move(chromiumPath);
  firefox.path = std::move(firefoxPath);
}

}  // namespace app
