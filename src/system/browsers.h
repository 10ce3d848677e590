#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/spawn.h"

namespace sys {

inline constexpr const char* kChromiumPath = "/usr/bin/chromium";
inline constexpr const char* kFirefoxPath = "/usr/bin/firefox";

// A browser the site link can start: installed when `path` exists, started
// by its bare name through PATH (the two need not be the same file). The
// strings are not copied.
struct Browser {
  const char* path;
  const char* program;
};

// Starts `program` with `args`; returns whether its process was created.
using ProcessStarter =
    std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

enum class BrowserStart { Started, Failed, NoneInstalled };

// The browsers the site link tries, in this order, and what starts one.
struct Browsers {
  Browser chromium{kChromiumPath, "chromium"};
  Browser firefox{kFirefoxPath, "firefox"};
  ProcessStarter start = startDetached;

  // The first installed browser, or nullptr; looked up anew on every call.
  const Browser* installed() const;

  // Starts the installed browser on `address` (one argument) and does not
  // wait for it. Only existence decides: when the installed browser cannot
  // be started, the next one is not tried.
  BrowserStart open(const std::string& address) const;
};

}  // namespace sys
