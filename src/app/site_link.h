#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/site_config.h"

namespace app {

inline constexpr const char* kChromiumPath = "/usr/bin/chromium";
inline constexpr const char* kFirefoxPath = "/usr/bin/firefox";
inline constexpr const char* kNoBrowserMessage = "Установите браузер FireFox или Chromium";

// The footer's click: starts the first installed browser of chromium and
// firefox on the maker's site, or says which browsers to install. Installed
// means that the browser's fixed path exists; the browser itself is then
// started by name through PATH. Decided anew on every click; a browser that
// cannot be started is not reported.
void openSite();

// What starts a browser: startDetached unless a test says otherwise.
using BrowserStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
void setBrowserStarter(BrowserStarter starter);

// Where the two browsers' existence is looked for; tests point them elsewhere.
void setBrowserPaths(std::string chromium, std::string firefox);

}  // namespace app
