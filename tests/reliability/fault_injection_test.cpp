// Faults injected through the component layer: every step of every handler
// made to fail in turn, timers that cannot be scheduled, and a second error
// while the error box is open.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "ui/error.h"
#include "ui/text.h"
#include "world.h"

namespace {

using reliability::picture;
using reliability::World;

// Where the program stands before the event, and the event itself.
struct Scenario {
  const char* name;
  std::function<void(World&)> setup;
  std::function<void(World&)> act;
};

void PrintTo(const Scenario& s, std::ostream* out) {
  *out << s.name;
}

void ticks(World& w, int count) {
  for (int i = 0; i < count; ++i) w.nextTick();
}

// Sections 1 and 2 with a few ticks in every stage, so that every bar of the
// first window has something to be reset.
void partOneWithTicks(World& w) {
  TForm1& f = *w.form1;
  for (ui::Button* next : {f.Button1, f.Button3, f.Button4, f.Button5, f.Button6}) {
    next->click();
    if (next != f.Button6) ticks(w, 3);
  }
}

void partThreeUpToConversation(World& w) {
  partOneWithTicks(w);
  TForm2& f = *w.form2;
  for (ui::Button* next : {f.Button3, f.Button4, f.Button5}) {
    next->click();
    ticks(w, 3);
  }
}

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"Form1_Start", [](World&) {}, [](World& w) { w.form1->Button1->click(); }},
      {"Form1_Next1", [](World& w) { w.form1->Button1->click(), ticks(w, 2); },
       [](World& w) { w.form1->Button3->click(); }},
      {"Form1_Next2",
       [](World& w) { w.form1->Button1->click(), w.form1->Button3->click(), ticks(w, 2); },
       [](World& w) { w.form1->Button4->click(); }},
      {"Form1_Next3",
       [](World& w) {
         w.form1->Button1->click(), w.form1->Button3->click(), w.form1->Button4->click();
         ticks(w, 2);
       },
       [](World& w) { w.form1->Button5->click(); }},
      {"Form1_HandOver",
       [](World& w) {
         for (auto* b : {w.form1->Button1, w.form1->Button3, w.form1->Button4, w.form1->Button5}) {
           b->click();
         }
         ticks(w, 2);
       },
       [](World& w) { w.form1->Button6->click(); }},
      {"Form1_Stop",
       [](World& w) {
         for (auto* b : {w.form1->Button1, w.form1->Button3, w.form1->Button4, w.form1->Button5}) {
           b->click(), ticks(w, 2);
         }
       },
       [](World& w) { w.form1->Button2->click(); }},
      {"Form1_Tick", [](World& w) { w.form1->Button1->click(); }, [](World& w) { w.nextTick(); }},
      {"Form1_TickThatFills", [](World& w) { w.form1->Button1->click(), ticks(w, 99); },
       [](World& w) { w.nextTick(); }},
      {"Form2_Start", partOneWithTicks, [](World& w) { w.form2->Button3->click(); }},
      {"Form2_Next1", [](World& w) { partOneWithTicks(w), w.form2->Button3->click(), ticks(w, 2); },
       [](World& w) { w.form2->Button4->click(); }},
      {"Form2_Next2",
       [](World& w) {
         partOneWithTicks(w), w.form2->Button3->click(), w.form2->Button4->click(), ticks(w, 2);
       },
       [](World& w) { w.form2->Button5->click(); }},
      {"Form2_PreparationTick", [](World& w) { partOneWithTicks(w), w.form2->Button3->click(); },
       [](World& w) { w.nextTick(); }},
      {"Form2_Stop", partThreeUpToConversation, [](World& w) { w.form2->Button2->click(); }},
      {"Form2_TickThatEnds", [](World& w) { partThreeUpToConversation(w), ticks(w, 96); },
       [](World& w) { w.nextTick(); }},
      {"Form2_Again", [](World& w) { partThreeUpToConversation(w), w.form2->Button2->click(); },
       [](World& w) { w.form2->Button1->click(); }},
  };
  return all;
}

// A fresh program brought to the scenario's starting point.
std::unique_ptr<World> prepared(const Scenario& s) {
  auto w = std::make_unique<World>();
  EXPECT_TRUE(w->startUp());
  w->setWallClock(testing_support::at(10, 0, 0));
  s.setup(*w);
  w->backend.clearBoxes();
  w->reports.str("");
  return w;
}

struct Step {
  std::string what;
  std::string before;  // the picture as the step is about to take effect
};

// The event without faults: its steps and the state at each of them.
std::vector<Step> cleanSteps(const Scenario& s) {
  auto w = prepared(s);
  std::vector<Step> steps;
  World& world = *w;
  w->backend.onStep = [&](const std::string& what) { steps.push_back({what, picture(world)}); };
  s.act(*w);
  w->backend.onStep = nullptr;
  return steps;
}

// The failing steps after which nothing is left to press, for the record.
std::vector<std::string>& stuckSteps() {
  static std::vector<std::string> steps;
  return steps;
}
int stepsTried = 0;

class EveryStepFails : public ::testing::TestWithParam<Scenario> {
 public:
  static void TearDownTestSuite() {
    std::cout << stepsTried << " failing steps tried\n";
    for (const auto& step : stuckSteps())
      std::cout << "nothing left to press after: " << step << "\n";
  }
};

TEST_P(EveryStepFails, StepsBeforeStayDoneOkCarriesOnCancelEnds) {
  const Scenario& s = GetParam();
  const std::vector<Step> steps = cleanSteps(s);
  ASSERT_FALSE(steps.empty());
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE("failing step " + std::to_string(k) + ": " + steps[k - 1].what);
    ++stepsTried;

    auto w = prepared(s);
    w->backend.failStep(static_cast<int>(k));
    s.act(*w);
    ASSERT_EQ(w->backend.boxes().size(), 1U);
    const auto& box = w->backend.boxes().front();
    EXPECT_EQ(box.kind, ui::BoxKind::Error);
    EXPECT_EQ(box.title, "chronetta");
    EXPECT_EQ(box.text, ui::errorBoxText("Injected fault"));
    EXPECT_EQ(w->reports.str().rfind("Injected fault\n  at ", 0), 0U) << w->reports.str();
    // Exactly the steps before the failing one are done, none after it.
    EXPECT_EQ(reliability::pictureDiff(steps[k - 1].before, picture(*w)), "");

    // OK: the examiner gets back to "Старт" with the buttons at hand and
    // times a whole interview correctly. A step that the toolkit cannot fail
    // (hiding a window, a button's enabled flag) can, between a "disable"
    // and its "enable", leave nothing to press; closing the window then
    // ends the program as always.
    const std::string& failed = steps[k - 1].what;
    if (reliability::backToStart(*w)) {
      EXPECT_EQ(reliability::wholeInterviewFails(*w), "");
    } else if (failed.ends_with(" hide")) {
      EXPECT_FALSE(w->form1->visible() || w->form2->visible());
      stuckSteps().push_back(std::string(s.name) + ": " + failed + " (no window shown)");
    } else {
      ASSERT_TRUE(failed.ends_with(" enabled=0")) << picture(*w);
      ASSERT_TRUE(reliability::stuck(*w)) << picture(*w);
      ui::Form& shown = w->form1->visible() ? static_cast<ui::Form&>(*w->form1)
                                            : static_cast<ui::Form&>(*w->form2);
      EXPECT_THROW(shown.closeByUser(), ui::ProgramEnded);
      stuckSteps().push_back(std::string(s.name) + ": " + failed);
    }

    // Cancel: the program ends with status 0 and nothing more is shown.
    auto cancelled = prepared(s);
    cancelled->backend.failStep(static_cast<int>(k));
    cancelled->backend.onBox = [](const auto&) { return ui::BoxAnswer::Cancel; };
    try {
      s.act(*cancelled);
      ADD_FAILURE() << "Cancel did not end the program";
    } catch (const ui::ProgramEnded& end) {
      EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(cancelled->backend.boxes().size(), 1U);
  }
}

INSTANTIATE_TEST_SUITE_P(Handlers, EveryStepFails, ::testing::ValuesIn(scenarios()),
                         [](const auto& row) { return std::string(row.param.name); });

// The handlers that start a stage, with the timer each starts.
struct TimerStart {
  const char* scenario;
  std::function<ui::Timer*(World&)> timer;
  std::function<ui::ProgressBar*(World&)> bar;
};

const Scenario& scenarioNamed(const std::string& name) {
  for (const auto& s : scenarios()) {
    if (name == s.name) return s;
  }
  throw std::logic_error("no scenario " + name);
}

class NoTimersAvailable : public ::testing::TestWithParam<TimerStart> {};

TEST_P(NoTimersAvailable, IsAnErrorOfTheHandlerAndTheTimerStaysSilentUntilRestarted) {
  const Scenario& s = scenarioNamed(GetParam().scenario);
  const std::vector<Step> steps = cleanSteps(s);
  auto w = prepared(s);
  ui::Timer& timer = *GetParam().timer(*w);
  ui::ProgressBar& bar = *GetParam().bar(*w);
  const auto start = std::find_if(steps.begin(), steps.end(), [&](const Step& st) {
    return st.what == timer.name() + " start";
  });
  ASSERT_NE(start, steps.end());

  w->backend.failTimerStarts(1);
  s.act(*w);
  ASSERT_EQ(w->boxTexts(), std::vector<std::string>{ui::errorBoxText("No timers available")});
  EXPECT_EQ(w->reports.str().rfind("No timers available\n  at ", 0), 0U);
  EXPECT_EQ(picture(*w), start->before) << "the steps after the timer's start were done";
  EXPECT_TRUE(timer.enabled());

  const int position = bar.position();
  w->advance(10 * 60 * 1000);
  EXPECT_EQ(bar.position(), position) << "a timer that could not start ticked";
  timer.setEnabled(true);  // already enabled: still nothing
  w->advance(10 * 60 * 1000);
  EXPECT_EQ(bar.position(), position);

  timer.setEnabled(false);
  timer.setEnabled(true);
  w->advance(timer.interval());
  EXPECT_EQ(bar.position(), position + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, NoTimersAvailable,
    ::testing::Values(TimerStart{"Form1_Start", [](World& w) { return w.form1->Timer1; },
                                 [](World& w) { return w.form1->ProgressBar1; }},
                      TimerStart{"Form1_Next1", [](World& w) { return w.form1->Timer2; },
                                 [](World& w) { return w.form1->ProgressBar2; }},
                      TimerStart{"Form1_Next2", [](World& w) { return w.form1->Timer3; },
                                 [](World& w) { return w.form1->ProgressBar3; }},
                      TimerStart{"Form1_Next3", [](World& w) { return w.form1->Timer4; },
                                 [](World& w) { return w.form1->ProgressBar4; }},
                      TimerStart{"Form2_Start", [](World& w) { return w.form2->Timer1; },
                                 [](World& w) { return w.form2->ProgressBar1; }},
                      TimerStart{"Form2_Next1", [](World& w) { return w.form2->Timer2; },
                                 [](World& w) { return w.form2->ProgressBar2; }},
                      TimerStart{"Form2_Next2", [](World& w) { return w.form2->Timer3; },
                                 [](World& w) { return w.form2->ProgressBar3; }}),
    [](const auto& row) { return std::string(row.param.scenario); });

// In the second window "Далее" starts the next stage before it stops the
// current one, so when the start fails the current stage keeps counting
// behind the error box. A tick that fails then is a second error.
TEST(SecondError, WhileTheErrorBoxIsOpenEndsTheProgramWithoutABox) {
  auto w = prepared(scenarioNamed("Form2_Next1"));
  World& world = *w;
  w->backend.failTimerStarts(1);
  w->backend.onBox = [&world](const auto&) {
    EXPECT_TRUE(world.form2->Timer1->enabled());
    world.backend.failStep(1);  // the tick's first step: the bar
    world.advance(world.form2->Timer1->interval());
    ADD_FAILURE() << "the failing tick did not end the program";
    return ui::BoxAnswer::Ok;
  };
  try {
    w->form2->Button4->click();
    ADD_FAILURE() << "the program went on";
  } catch (const ui::ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(w->backend.boxes().size(), 1U);
}

TEST(SecondError, AfterTheFirstBoxIsClosedGetsABoxOfItsOwn) {
  auto w = prepared(scenarioNamed("Form2_Next1"));
  w->backend.failTimerStarts(1);
  w->form2->Button4->click();
  w->backend.failStep(1);
  w->advance(w->form2->Timer1->interval());
  ASSERT_EQ(w->backend.boxes().size(), 2U);
  EXPECT_EQ(w->backend.boxes()[1].text, ui::errorBoxText("Injected fault"));
  // The loop goes on: the next tick of the preparation is delivered as usual.
  const int position = w->form2->ProgressBar1->position();
  w->advance(w->form2->Timer1->interval());
  EXPECT_EQ(w->form2->ProgressBar1->position(), position + 1);
}

}  // namespace
