#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "clock/interview_clock.h"
#include "system/services.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace testing_support {

// Seconds since the epoch of a wall-clock time of day on 2026-12-15 (UTC).
std::int64_t at(int hour, int minute, int second);

// A browser start as the site link asked for it.
struct BrowserStart {
  std::string program;
  std::vector<std::string> args;
  bool operator==(const BrowserStart&) const = default;
};

// Both windows built on the headless backend as start-up builds them, with
// services of their own: the wall clock driven by virtual time (wall = start
// + virtual elapsed, local offset 0), the platform marker present, and
// browsers that are only recorded, never started. A test changes these
// services as it needs; they go with the program.
class HeadlessProgram {
 public:
  HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  // Builds Form1 (running its creation check), makes it main, builds Form2
  // and shows Form1, as start-up does. Returns false when start-up ended.
  bool startUp();

  // Virtual time, in milliseconds.
  void advance(std::int64_t ms) { backend.advance(ms); }
  // Sets the wall clock so that the current virtual moment reads `seconds`
  // (since the epoch, UTC).
  void setWallClock(std::int64_t seconds, std::int64_t micros = 0);

  // Runs a whole first window: Start, then the four Next buttons at once.
  void handOver();

  // Texts shown in boxes so far.
  std::vector<std::string> boxTexts() const;

  ui::headless::HeadlessBackend backend;
  sys::Services services;
  std::vector<BrowserStart> browserStarts;  // every start services.browsers asked for
  bool browserStartsSucceed = true;
  std::ostringstream reports;  // the error reports that would go to stdout
  std::unique_ptr<ui::Application> application;
  std::unique_ptr<app::InterviewWindows> windows;
  TForm1* form1 = nullptr;
  TForm2* form2 = nullptr;  // none when start-up ended

 private:
  sys::WallTime virtualWallTime() const;

  std::int64_t wallBaseSeconds_ = 0;
  std::int64_t wallBaseMicros_ = 0;
  std::int64_t wallBaseVirtualMs_ = 0;
};

// The same as a GoogleTest fixture.
class InterviewFixture : public ::testing::Test, public HeadlessProgram {};

}  // namespace testing_support
