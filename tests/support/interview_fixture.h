#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/program.h"
#include "clock/interview_clock.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace testing_support {

// Seconds since the epoch of a wall-clock time of day on 2026-12-15 (UTC).
std::int64_t at(int hour, int minute, int second);

// Both windows built on the headless backend as start-up builds them, with
// the wall clock driven by virtual time: wall = start + virtual elapsed.
// The platform marker is taken as present unless a test says otherwise.
class InterviewFixture : public ::testing::Test {
 protected:
  InterviewFixture();
  ~InterviewFixture() override;

  // Builds Form1 (running its creation check), makes it main, builds Form2
  // and shows Form1, as start-up does. Returns false when start-up ended.
  bool startUp();

  // Virtual time, in milliseconds.
  void advance(std::int64_t ms) { backend.advance(ms); }
  // Sets the wall clock so that the current virtual moment reads `seconds`
  // (since the epoch, UTC; the local offset is 0 in these tests).
  void setWallClock(std::int64_t seconds, std::int64_t micros = 0);

  // Runs a whole first window: Start, then the four Next buttons at once.
  void handOver();

  // Texts shown in boxes so far.
  std::vector<std::string> boxTexts() const;

  ui::headless::HeadlessBackend backend;
  std::ostringstream reports;  // the error reports that would go to stdout
  std::unique_ptr<ui::Application> application;
  std::unique_ptr<app::InterviewWindows> windows;
  TForm1* form1 = nullptr;
  TForm2* form2 = nullptr;  // none when start-up ended

 private:
  std::int64_t wallBaseSeconds_ = 0;
  std::int64_t wallBaseMicros_ = 0;
  std::int64_t wallBaseVirtualMs_ = 0;
  std::string markerFile_;
};

}  // namespace testing_support
