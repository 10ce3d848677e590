// Long use: thousands of whole interviews in one run of the program on the
// virtual clock, through every way an interview can end. After every click
// and tick both windows must be in a state of their tables, every result
// line must show the times the wall clock gave, and the heap must not grow.
//
//   soak_test                    1000 interviews (the CTest form)
//   soak_test --full             10000 interviews
//   soak_test --interviews=N --seed=S
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <random>

#include "heap_counter.h"
#include "interview_model.h"
#include "world.h"

namespace {

int interviews = 1000;
unsigned seed = 20261215;

using interview_model::ExpectedTimes;
using interview_model::Snapshot;
using interview_model::timeOfDay;
using reliability::World;

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The eight ends of an interview: "Стоп" in each of the first window's four
// stages and the second window's three, and the full bar of the last stage.
constexpr int kEndings = 8;
constexpr const char* kEndingNames[kEndings] = {
    "Stop in stage 1 preparation",    "Stop in stage 1 reading aloud",
    "Stop in stage 2 preparation",    "Stop in stage 2 answer",
    "Stop in stage 3.1 preparation",  "Stop in stage 3.1 answer",
    "Stop in stage 3.2 conversation", "full bar of stage 3.2"};

class Soak : public World {
 public:
  Soak() : random_(seed) {}

  void run() {
    setWallClock(testing_support::at(23, 20, 0));  // the first days cross midnight early
    wallBase_ = testing_support::at(23, 20, 0) - backend.now() / 1000;
    services.browsers.chromium.path = "/";  // a browser is installed
    // Counted, not recorded: the heap must not grow with the interviews.
    services.browsers.start = [this](const std::string&, const std::vector<std::string>&) {
      ++browsers_;
      return true;
    };
    backend.onBox = [this](const auto& box) { return onBox(box); };
    ASSERT_TRUE(startUp());
    state1_ = classify1(), state2_ = classify2();
    ASSERT_EQ(state1_, "Idle");

    const int warmUp = std::min(100, interviews / 2);
    for (int i = 0; i < interviews && !::testing::Test::HasFatalFailure(); ++i) {
      if (i == warmUp) {
        blocksAfterWarmUp_ = reliability::liveHeapBlocks();
        residentAfterWarmUp_ = residentKiB();
      }
      interview(i % kEndings);
    }
    report(warmUp);
  }

 private:
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::string wallNow() const { return timeOfDay(wallBase_ + backend.now() / 1000); }
  std::string classify1() const { return classifyForm1(Snapshot::of(*form1, *form2), times_); }
  std::string classify2() const { return classifyForm2(Snapshot::of(*form1, *form2), times_); }

  void interview(int ending) {
    TForm1& f1 = *form1;
    TForm2& f2 = *form2;
    click("F1.", *f1.Button1);
    const std::vector<ui::Button*> nexts{f1.Button3, f1.Button4, f1.Button5, f1.Button6,
                                         f2.Button3, f2.Button4, f2.Button5};
    // Stage s counts after the s-th of these clicks.
    for (int stage = 0;; ++stage) {
      if (stage == 4) {
        click("F1.", *f1.Button6);  // the hand-over; section 3 waits for its Старт
        idle(between(0, 5000));
        click("F2.", *f2.Button3);
      }
      const bool lastStage = stage == 6;
      const bool endsHere = stage == std::min(ending, 6);
      if (lastStage && ending == 7) {
        tickUntil([&] { return !f2.Timer3->enabled(); });
        break;
      }
      // Cut the stage short, or let its bar fill and wait a little.
      // (The conversation's bar must not fill when it is to end by Стоп.)
      const bool fill = !lastStage && chance(30);
      const int ticks = fill ? 100 : between(0, 99);
      for (int t = 0; t < ticks && !::testing::Test::HasFatalFailure(); ++t) {
        tick();
        if (chance(2)) strayClick();
      }
      if (fill) idle(between(0, 5000));
      if (endsHere) {
        stop(stage < 4 ? "F1." : "F2.", stage < 4 ? *f1.Button2 : *f2.Button2);
        break;
      }
      const int next = stage < 3 ? stage : stage == 3 ? -1 : stage + 1;
      if (next >= 0) click(stage < 4 ? "F1." : "F2.", *nexts[static_cast<std::size_t>(next)]);
    }
    ++endings_[ending];
    checkResult(ending < 4 ? *f1.Label20 : *f2.Label20, ending < 4 ? *f1.Label21 : *f2.Label21,
                ending < 4 ? *f1.Label23 : *f2.Label23);
    if (ending >= 4) {
      idle(between(0, 20000));
      click("F2.", *f2.Button1);  // Заново
    }
    idle(between(0, 5000));
  }

  void stop(const char* prefix, ui::Button& button) {
    (prefix[1] == '1' ? times_.stop1 : times_.stop2) = wallNow();
    stopWall_ = wallBase_ + backend.now() / 1000;
    click(prefix, button);
  }

  // The result lines show the start and end as the wall clock read them, and
  // the whole seconds between them.
  void checkResult(const ui::Label& start, const ui::Label& end, const ui::Label& duration) {
    const std::int64_t seconds = stopWall_ - startWall_;
    ASSERT_GE(seconds, 0);
    ASSERT_LT(seconds, 86400);
    EXPECT_EQ(start.caption(), interview::kStartPrefix + timeOfDay(startWall_));
    EXPECT_EQ(end.caption(), interview::kEndPrefix + timeOfDay(stopWall_));
    EXPECT_EQ(duration.caption(), interview::kDurationPrefix + timeOfDay(seconds));
  }

  void click(const char* prefix, ui::Button& button) {
    const std::string event = prefix + button.name();
    if (event == "F1.Button1") {
      times_.start = wallNow();
      startWall_ = wallBase_ + backend.now() / 1000;
    }
    ASSERT_TRUE(button.enabled()) << event;
    button.click();
    ++clicks_;
    check(event);
  }

  // A click on a disabled button or on the footer changes nothing.
  void strayClick() {
    ui::Form& shown = form1->visible() ? static_cast<ui::Form&>(*form1) : *form2;
    const std::string before = reliability::picture(*this);
    if (chance(50)) {
      static_cast<ui::Label*>(shown.findControl("Label22"))->click();
    } else {
      for (ui::Button* b : shown.tabChain()) {
        if (!b->enabled()) b->click();
      }
    }
    ++strayClicks_;
    ASSERT_EQ(reliability::pictureDiff(before, reliability::picture(*this)), "");
  }

  bool tick() {
    const auto due = backend.nextDue();
    if (due < 0) return false;
    const Snapshot before = Snapshot::of(*form1, *form2);
    int running = -1;
    for (std::size_t i = 0; i < before.timers.size(); ++i) {
      if (before.timers[i]) running = static_cast<int>(i);
    }
    const std::string event = running < 4 ? "F1.Timer" + std::to_string(running + 1)
                                          : "F2.Timer" + std::to_string(running - 3);
    if (event == "F2.Timer3") {
      times_.stop2 = timeOfDay(wallBase_ + due / 1000);
      stopWall_ = wallBase_ + due / 1000;
    }
    advance(due - backend.now());
    ++ticks_;
    check(event);
    return true;
  }

  template <class Done>
  void tickUntil(Done done) {
    while (!done() && !::testing::Test::HasFatalFailure() && tick()) {
    }
  }

  // Time passes with no stage counting.
  void idle(int ms) {
    ASSERT_EQ(backend.scheduledTimers(), 0);
    advance(ms);
  }

  ui::BoxAnswer onBox(const ui::headless::HeadlessBackend::Box& box) {
    // Only the end message is ever shown, after every stage has stopped;
    // the examiner reads it for a while.
    EXPECT_EQ(box.text, interview::kEndMessage);
    EXPECT_EQ(backend.scheduledTimers(), 0);
    advance(between(0, 8000));
    return ui::BoxAnswer::Ok;
  }

  void check(const std::string& event) {
    const std::string to1 = classify1(), to2 = classify2();
    const Snapshot after = Snapshot::of(*form1, *form2);
    ASSERT_TRUE(to1 != "?" && to2 != "?") << "after " << event << ": " << after.describe();
    ASSERT_TRUE(allowed(interview_model::kForm1Transitions, "F1.", state1_, event, to1))
        << state1_ << " --" << event << "--> " << to1;
    ASSERT_TRUE(allowed(interview_model::kForm2Transitions, "F2.", state2_, event, to2))
        << state2_ << " --" << event << "--> " << to2;
    ASSERT_NE(after.shown1, after.shown2);
    int enabled = 0;
    for (bool on : after.timers) enabled += on ? 1 : 0;
    ASSERT_LE(enabled, 1);
    ASSERT_EQ(backend.scheduledTimers(), enabled);
    ASSERT_EQ(reports.str(), "") << "an error escaped a handler";
    state1_ = to1, state2_ = to2;
    backend.clearBoxes();
  }

  void report(int warmUp) {
    const long blocks = reliability::liveHeapBlocks();
    const long resident = residentKiB();
    std::cout << "| what | value |\n|---|---|\n"
              << "| interviews | " << interviews << " (seed " << seed << ") |\n";
    for (int e = 0; e < kEndings; ++e) {
      std::cout << "| ended by " << kEndingNames[e] << " | " << endings_[e] << " |\n";
    }
    std::cout << "| clicks / ticks / stray clicks | " << clicks_ << " / " << ticks_ << " / "
              << strayClicks_ << " |\n"
              << "| browsers started by footer clicks | " << browsers_ << " |\n"
              << "| virtual time | " << backend.now() / 3600000 << " h |\n"
              << "| live heap blocks after " << warmUp << " interviews / at the end | "
              << blocksAfterWarmUp_ << " / " << blocks << " |\n"
              << "| resident KiB after " << warmUp << " interviews / at the end | "
              << residentAfterWarmUp_ << " / " << resident << " |\n";
    for (int e = 0; e < kEndings; ++e) {
      EXPECT_EQ(endings_[e], interviews / kEndings + (e < interviews % kEndings ? 1 : 0));
    }
    EXPECT_LE(blocks, blocksAfterWarmUp_) << "the heap grows with every interview";
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's quarantine holds freed memory
    EXPECT_LE(resident - residentAfterWarmUp_, 1024) << "resident memory grows";
#endif
  }

  std::mt19937 random_;
  std::int64_t wallBase_ = 0;
  std::int64_t startWall_ = 0;
  std::int64_t stopWall_ = 0;
  ExpectedTimes times_;
  std::string state1_, state2_;
  long endings_[kEndings] = {};
  long clicks_ = 0, ticks_ = 0, strayClicks_ = 0, browsers_ = 0;
  long blocksAfterWarmUp_ = 0, residentAfterWarmUp_ = 0;
};

TEST(Soak, WholeInterviewsThroughEveryEndingKeepTheTablesTheTimesAndTheHeap) {
  Soak soak;
  soak.run();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--full") {
      interviews = 10000;
    } else if (arg.rfind("--interviews=", 0) == 0) {
      interviews = std::atoi(arg.c_str() + 13);
    } else if (arg.rfind("--seed=", 0) == 0) {
      seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 7, nullptr, 10));
    } else {
      std::cerr << "soak_test: unknown option " << arg
                << " (use --full, --interviews=N, --seed=S)\n";
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
