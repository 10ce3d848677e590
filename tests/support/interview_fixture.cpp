/*
 * Runs the program's two windows on a headless backend with its surroundings replaced by recorders
 * and a virtual clock. Construction resets the shared time strings and prepares the services and
 * application; startUp() must follow before a test uses the forms. Wall time is derived from the
 * backend's time, so advancing the timers moves both together.
 */
#include "support/interview_fixture.h"

namespace testing_support {

std::int64_t at(int hour, int minute, int second) {
  constexpr std::int64_t kDay20261215 = 20437;  // days since 1970-01-01
  return kDay20261215 * 86400 + hour * 3600 + minute * 60 + second;
}

HeadlessProgram::HeadlessProgram()
    : services(sys::WallClock{[this] { return virtualWallTime(); }, 0}) {
  TimeStart1.clear();
  TimeStop1.clear();
  TimeStart2.clear();
  TimeStop2.clear();
  setWallClock(at(10, 0, 0));
  // Any path that exists stands for the marker.
  services.platform.marker = "/";
  services.browsers.start = [this](const std::string& program,
                                   const std::vector<std::string>& args) {
    browserStarts.push_back({program, args});
    return browserStartsSucceed;
  };
  application = std::make_unique<ui::Application>(backend, "/usr/bin/chronetta");
  application->setReportSink([this](std::string_view text) { reports << text; });
}

bool HeadlessProgram::startUp() {
  windows = std::make_unique<app::InterviewWindows>(*application, services);
  // Set before the check, so after a failed start `form1` is assigned while `form2` is not.
  form1 = &windows->first();
  if (!windows->opened()) return false;
  form2 = &windows->second();
  return true;
}

void HeadlessProgram::setWallClock(std::int64_t seconds, std::int64_t micros) {
  wallBaseSeconds_ = seconds;
  wallBaseMicros_ = micros;
  wallBaseVirtualMs_ = backend.now();
}

// Microseconds carry into seconds: a base of 500000 plus 700 ms makes 1200000, that is one more
// second and 200000 left.
sys::WallTime HeadlessProgram::virtualWallTime() const {
  const std::int64_t micros = wallBaseMicros_ + (backend.now() - wallBaseVirtualMs_) * 1000;
  return {wallBaseSeconds_ + micros / 1000000, micros % 1000000};
}

void HeadlessProgram::handOver() {
  form1->Button1->click();
  form1->Button3->click();
  form1->Button4->click();
  form1->Button5->click();
  form1->Button6->click();
}

std::vector<std::string> HeadlessProgram::boxTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : backend.boxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace testing_support
