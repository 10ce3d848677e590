#pragma once

#include <string>

namespace app {

// Whether a path exists: access(F_OK). Any kind of entry counts; a symlink
// counts when its target exists. The entry is never opened.
bool exists(const std::string& path);

inline constexpr const char* kPlatformMarker = "/etc/astra_version";

// The first window's creation check: without the platform marker the
// examiner is told so and start-up ends.
void checkPlatform();

// Where the marker is looked for; tests point it elsewhere.
void setPlatformMarkerPath(std::string path);

}  // namespace app
