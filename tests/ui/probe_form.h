#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/headless/headless_backend.h"

namespace ui_tests {

// One form on the headless backend with whatever controls a test adds, and a
// record of the virtual moments at which each timer ticked.
class ProbeForm : public ::testing::Test {
 public:
  using Ms = ui::headless::HeadlessBackend::Ms;

 protected:
  ProbeForm()
      : application(backend, "/usr/local/bin/chronetta"), form(application, "Probe", "Probe") {
    application.setReportSink([this](std::string_view text) { reports << text; });
  }

  // A timer whose ticks are recorded, then handed to `then` (if any).
  ui::Timer& addRecordedTimer(unsigned intervalMs, std::vector<Ms>& ticks,
                              std::function<void()> then = {}) {
    ui::Timer& timer =
        form.addTimer("Timer" + std::to_string(form.timers().size() + 1), intervalMs);
    timer.setOnTimer([this, &ticks, then](ui::Object*) {
      ticks.push_back(backend.now());
      if (then) then();
    });
    return timer;
  }

  ui::headless::HeadlessBackend backend;
  std::ostringstream reports;
  ui::Application application;
  ui::Form form;
};

}  // namespace ui_tests
