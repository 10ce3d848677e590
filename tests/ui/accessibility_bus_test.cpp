// The accessibility bridge's rule for the root window, as the library it
// runs with is read for it.
#include "ui/bus_check/accessibility_bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string output(const char* command) {
  std::string text;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  return text;
}

TEST(BridgeRuleTest, TheInstalledLibrarysRuleIsTheOneItsVersionHas) {
  const std::string version = output("dpkg-query -W -f='${Version}' libatspi2.0-0 2>/dev/null");
  if (version.empty()) GTEST_SKIP() << "no libatspi2.0-0 package to compare with";
  const bool fromTwoThirtyFour =
      std::system(("dpkg --compare-versions '" + version + "' ge 2.34").c_str()) == 0;
  EXPECT_EQ(ui::bus_check::rootWindowOnlyOnX11(), fromTwoThirtyFour) << "libatspi " << version;
}

}  // namespace
