/*
 * Gates start-up on a marker file: when it is missing, a message is shown and the application is
 * asked to end, not exited on the spot.
 */
#include "app/platform.h"

#include <unistd.h>

#include "ui/application.h"

namespace app {

namespace {
std::string markerPath = kPlatformMarker;
}

bool exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

void setPlatformMarkerPath(std::string path) {
  markerPath = std::move(path);
}

void checkPlatform() {
  if (exists(markerPath)) return;
  ui::app().messageBox("Ваша ОС не поддерживается!\rНеобходима ОС Astra Linux!");
  ui::app().requestEnd();
}

}  // namespace app
