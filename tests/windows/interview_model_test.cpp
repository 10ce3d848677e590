// Random walks through whole interviews on the virtual clock: after every
// click and every tick both windows must be in a state of the model, and the
// step must be one the model allows.
#include "interview_model.h"

#include <map>
#include <random>
#include <set>

#include "support/interview_fixture.h"

namespace {

using namespace interview_model;
using testing_support::at;

class InterviewModel : public testing_support::InterviewFixture,
                       public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    // Late in the day, so that long walks cross midnight.
    wallStart_ = at(22, 30, 0);
    setWallClock(wallStart_);
    ASSERT_TRUE(startUp());
    state1_ = classifyForm1(Snapshot::of(*form1, *form2), times_);
    state2_ = classifyForm2(Snapshot::of(*form1, *form2), times_);
    ASSERT_EQ(state1_, "Idle");
    ASSERT_EQ(state2_, "Hidden before the first hand-over");
  }

  std::string wallNow() const { return timeOfDay(wallStart_ + backend.now() / 1000); }

  void click(const std::string& prefix, ui::Button& button) {
    const std::string event = prefix + button.name();
    // What the handler will read from the clock; no time passes in a click.
    if (event == "F1.Button1") times_.start = wallNow();
    if (event == "F1.Button2") times_.stop1 = wallNow();
    if (event == "F2.Button2") times_.stop2 = wallNow();
    const Snapshot before = Snapshot::of(*form1, *form2);
    button.click();
    check(event, before);
  }

  // Lets `ms` pass, checking the model after every tick.
  void advanceChecked(std::int64_t ms) {
    const std::int64_t target = backend.now() + ms;
    for (std::int64_t due = backend.nextDue(); due >= 0 && due <= target; due = backend.nextDue()) {
      const Snapshot before = Snapshot::of(*form1, *form2);
      const int running = runningTimer(before);
      ASSERT_GE(running, 0) << "a tick is due but no timer is enabled";
      const std::string event = running < 4 ? "F1.Timer" + std::to_string(running + 1)
                                            : "F2.Timer" + std::to_string(running - 3);
      if (event == "F2.Timer3") times_.stop2 = timeOfDay(wallStart_ + due / 1000);
      advance(due - backend.now());
      check(event, before);
      if (HasFatalFailure()) return;
    }
    advance(target - backend.now());
  }

  static int runningTimer(const Snapshot& s) {
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
      if (s.timers[i]) return static_cast<int>(i);
    }
    return -1;
  }

  void check(const std::string& event, const Snapshot& before) {
    const Snapshot after = Snapshot::of(*form1, *form2);
    const std::string to1 = classifyForm1(after, times_);
    const std::string to2 = classifyForm2(after, times_);
    const std::string where =
        "after " + event + " from (" + state1_ + ", " + state2_ + ")\n  " + after.describe();
    ASSERT_NE(to1, "?") << "first window in no state " << where;
    ASSERT_NE(to2, "?") << "second window in no state " << where;
    ASSERT_TRUE(allowed(kForm1Transitions, "F1.", state1_, event, to1))
        << "first window: " << state1_ << " --" << event << "--> " << to1 << '\n'
        << where;
    ASSERT_TRUE(allowed(kForm2Transitions, "F2.", state2_, event, to2))
        << "second window: " << state2_ << " --" << event << "--> " << to2 << '\n'
        << where;

    ASSERT_NE(after.shown1, after.shown2) << "exactly one window is shown " << where;
    int enabled = 0;
    for (bool on : after.timers) enabled += on ? 1 : 0;
    ASSERT_LE(enabled, 1) << where;
    ASSERT_EQ(backend.scheduledTimers(), enabled) << where;
    ASSERT_EQ(TimeStart2, TimeStart1) << where;

    // The end message comes with the two ends of the interview, and only then.
    const bool ends =
        (to1 == "Stopped" && state1_ != "Stopped") || (to2 == "Ended" && state2_ != "Ended");
    // The ends empty every bar, which the states already say.
    if (!ends) checkBars(event, before, after, where);
    ASSERT_EQ(backend.boxes().size(), ends ? 1U : 0U) << where;
    if (ends) {
      ASSERT_EQ(backend.boxes()[0].text, interview::kEndMessage);
    }
    backend.clearBoxes();
    ASSERT_EQ(reports.str(), "") << where;

    taken_.insert(state1_ + " | " + event + " | " + to1);
    taken_.insert(state2_ + " | " + event + " | " + to2);
    state1_ = to1;
    state2_ = to2;
  }

  // Short of the end of the interview, a tick moves its own bar up by one
  // and a click moves no bar: stages cut short keep their bars.
  static void checkBars(const std::string& event, const Snapshot& before, const Snapshot& after,
                        const std::string& where) {
    const bool tick = event.find(".Timer") != std::string::npos;
    for (std::size_t i = 0; i < 7; ++i) {
      const int moved = tick && before.timers[i] ? 1 : 0;
      ASSERT_EQ(after.bars[i], before.bars[i] + moved) << "bar " << i << ' ' << where;
    }
  }

  std::int64_t wallStart_ = 0;
  ExpectedTimes times_;
  std::string state1_;
  std::string state2_;
  std::set<std::string> taken_;  // "from | event | to" of every step
};

TEST_P(InterviewModel, EveryStepOfARandomWalkIsATransitionOfTheModel) {
  std::mt19937 random(GetParam());
  auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  constexpr int kSteps = 3000;
  for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
    if (chance(45)) {
      ui::Form& shown = form1->visible() ? static_cast<ui::Form&>(*form1) : *form2;
      std::vector<ui::Button*> enabled;
      for (ui::Button* button : shown.tabChain()) {
        if (button->enabled()) enabled.push_back(button);
      }
      ASSERT_FALSE(enabled.empty()) << "the shown window has no enabled button";
      const auto pick = std::uniform_int_distribution<std::size_t>(0, enabled.size() - 1)(random);
      click(form1->visible() ? "F1." : "F2.", *enabled[pick]);
    } else if (chance(75)) {
      advanceChecked(std::uniform_int_distribution<std::int64_t>(1, 4000)(random));
    } else {
      advanceChecked(100 * 1800 + 1000);  // long enough to fill any bar
    }
  }

  // The walk must have gone through every row of both tables.
  for (const auto* table : {&kForm1Transitions, &kForm2Transitions}) {
    for (const Transition& row : *table) {
      const std::string key = std::string(row.from) + " | " + row.event + " | " + row.to;
      EXPECT_TRUE(taken_.count(key)) << "never taken: " << key;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, InterviewModel, ::testing::Values(1U, 2U, 3U, 4U));

}  // namespace
