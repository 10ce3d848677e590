/*
 * Picks a browser by whether its path exists, chromium before firefox, and reports having none
 * separately from failing to create the process.
 */
#include "system/browsers.h"

#include "system/existence.h"

namespace sys {

const Browser* Browsers::installed() const {
  for (const Browser* browser : {&chromium, &firefox}) {
    if (exists(browser->path)) return browser;
  }
  return nullptr;
}

BrowserStart Browsers::open(const std::string& address) const {
  const Browser* browser = installed();
  if (browser == nullptr) return BrowserStart::NoneInstalled;
  return start(browser->program, {address}) ? BrowserStart::Started : BrowserStart::Failed;
}

}  // namespace sys
