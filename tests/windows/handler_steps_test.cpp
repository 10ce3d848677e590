// The order in which each handler changes things: every change of a control,
// every timer start and stop, every show and hide, every reading of the
// clock and every box, as the backend sees them. A change to a value the
// control already has is no change and does not show here.
#include <functional>
#include <ostream>

#include "stages_fixture.h"

namespace {

using testing_support::at;
using windows_test::StagesFixture;
using Trace = std::vector<std::string>;

// One handler under test. The first function brings the windows to the wanted state unrecorded,
// the second does the one thing that is traced, and the third builds the expected steps when the
// test runs. Both actions get the fixture, so they must leave the test able to go on.
struct HandlerRow {
  const char* what;
  std::function<void(StagesFixture&)> setUp;  // from start-up at 10:00:00
  std::function<void(StagesFixture&)> act;
  std::function<Trace()> expected;
};

std::string caption(const char* label, const std::string& text) {
  return std::string(label) + " caption=" + text;
}
// Held as strings so that the rows can join them to a literal time with +. Used alone, each is the
// caption of a result line that has no time yet.
const std::string kStart = interview::kStartPrefix;
const std::string kEnd = interview::kEndPrefix;
const std::string kDuration = interview::kDurationPrefix;
const std::string kBox = std::string("box ") + interview::kEndMessage;
// The steps of emptying the first window's bars. A bar already at 0 reports nothing, so a row may
// expect this list only if its set-up has moved all four bars.
const Trace kFirstBarsEmptied = {"Form1.ProgressBar1 position=0", "Form1.ProgressBar2 position=0",
                                 "Form1.ProgressBar3 position=0", "Form1.ProgressBar4 position=0"};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandlerRow. A failing row is then printed by its description.
void PrintTo(const HandlerRow& row, std::ostream* out) {
  *out << row.what;
}

// Joins two traces in order, so that a row can put the shared bar steps between its own. The left
// side is taken by value and extended, which leaves the shared constant unchanged.
Trace operator+(Trace a, const Trace& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Joins the stage helpers to the row parameter; the test hands itself to the row's functions as
// the fixture.
class HandlerSteps : public StagesFixture, public ::testing::WithParamInterface<HandlerRow> {};

// Runs one row: start up, bring the windows to the row's state, attach the recorders, act,
// compare. The recorders come after the set-up, so the trace holds the steps of the act alone.
TEST_P(HandlerSteps, HappenInTheirOrder) {
  const HandlerRow& row = GetParam();
  ASSERT_TRUE(startUp());
  setWallClock(at(10, 0, 0));
  // Stops just short of the step under test. For the tick that fills a bar, 99 * 1200 ms leave the
  // bar at 99, and the act's further 1200 ms bring the hundredth tick.
  row.setUp(*this);
  // A set-up that goes through Стоп has already raised an end box; it is dropped here.
  backend.clearBoxes();

  Trace trace;
  backend.onStep = [&trace](const std::string& step) { trace.push_back(step); };
  // Boxes go into the same list as the control steps, which fixes their place among them. The
  // answer Ok lets the handler run on to its end.
  backend.onBox = [&trace](const ui::headless::HeadlessBackend::Box& box) {
    trace.push_back("box " + box.text);
    return ui::BoxAnswer::Ok;
  };
  // From here each reading gives 10:05:30, however much virtual time the set-up used. An interview
  // begun at 10:00:00 therefore ends with the duration 00:05:30. The reading is itself a step, so
  // a handler that reads the clock twice, or at another point, fails its row.
  services.clock.read = [&trace] {
    trace.push_back("clock");
    return sys::WallTime{at(10, 5, 30), 0};
  };
  row.act(*this);
  // The whole lists are compared, so an extra, missing or swapped step fails. A handler changed on
  // purpose needs its row changed with it.
  EXPECT_EQ(trace, row.expected());
  EXPECT_EQ(reports.str(), "");
}

// clang-format off
const HandlerRow kRows[] = {
  {"first window's Старт after a Стоп",
   [](StagesFixture& f) { f.first().Button1->click(); f.first().Button2->click(); },
   [](StagesFixture& f) { f.first().Button1->click(); },
   [] { return Trace{"clock", "Timer1 start", "Form1.Button1 enabled=0", "Form1.Button2 enabled=1",
                     "Form1.Button3 enabled=1", caption("Form1.Label20", kStart + "10:05:30"),
                     caption("Form1.Label21", kEnd), caption("Form1.Label23", kDuration),
                     caption("Form2.Label20", kStart + "10:05:30")}; }},
  {"Далее after stage 1 preparation",
   [](StagesFixture& f) { f.reachStage(0, 0); },
   [](StagesFixture& f) { f.first().Button3->click(); },
   [] { return Trace{"Timer1 stop", "Timer2 start", "Form1.Button3 enabled=0", "Form1.Button4 enabled=1"}; }},
  {"Далее after stage 1 reading aloud",
   [](StagesFixture& f) { f.reachStage(1, 0); },
   [](StagesFixture& f) { f.first().Button4->click(); },
   [] { return Trace{"Timer2 stop", "Timer3 start", "Form1.Button4 enabled=0", "Form1.Button5 enabled=1"}; }},
  {"Далее after stage 2 preparation",
   [](StagesFixture& f) { f.reachStage(2, 0); },
   [](StagesFixture& f) { f.first().Button5->click(); },
   [] { return Trace{"Timer3 stop", "Timer4 start", "Form1.Button5 enabled=0", "Form1.Button6 enabled=1"}; }},
  {"the hand-over, after an earlier interview",
   [](StagesFixture& f) { f.reachStage(4, 0); f.second().Button2->click(); f.second().Button1->click();
                 // Goes through a second interview up to the last stage of the first window. The
                 // earlier one left the second window with Button1 enabled and Button3 disabled,
                 // so the hand-over has to change both. At a first hand-over they already stand
                 // right, and neither step would appear.
                 f.reachStage(3, 0); },
   [](StagesFixture& f) { f.first().Button6->click(); },
   [] { return Trace{"Form1.Button6 enabled=0", "Form1 hide", "Form2 show", "Form2.Button1 enabled=0",
                     "Form2.Button3 enabled=1", "Timer4 stop"}; }},
  {"first window's Стоп, every bar moved",
   [](StagesFixture& f) { f.reachStage(3, 3000); f.wait(2000); },
   [](StagesFixture& f) { f.first().Button2->click(); },
   [] { return Trace{"Form1.Button2 enabled=0", "Form1.Button1 enabled=1", "Form1.Button6 enabled=0"} +
               kFirstBarsEmptied +
               Trace{"Timer4 stop", "clock", caption("Form1.Label21", kEnd + "10:05:30"),
                     caption("Form1.Label23", kDuration + "00:05:30"), kBox}; }},
  {"the tick that fills a bar",
   [](StagesFixture& f) { f.reachStage(0, 0); f.wait(99 * 1200); },
   [](StagesFixture& f) { f.wait(1200); },
   [] { return Trace{"Form1.ProgressBar1 position=100", "Timer1 stop"}; }},
  {"second window's Старт",
   [](StagesFixture& f) { f.reachStage(3, 0); f.first().Button6->click(); },
   [](StagesFixture& f) { f.second().Button3->click(); },
   [] { return Trace{"Timer1 start", "Form2.Button3 enabled=0", "Form2.Button2 enabled=1",
                     "Form2.Button4 enabled=1"}; }},
  {"Далее after stage 3.1 preparation",
   [](StagesFixture& f) { f.reachStage(4, 0); },
   [](StagesFixture& f) { f.second().Button4->click(); },
   [] { return Trace{"Form2.Button4 enabled=0", "Timer2 start", "Timer1 stop", "Form2.Button5 enabled=1"}; }},
  {"Далее after stage 3.1 answer",
   [](StagesFixture& f) { f.reachStage(5, 0); },
   [](StagesFixture& f) { f.second().Button5->click(); },
   [] { return Trace{"Form2.Button5 enabled=0", "Timer3 start", "Timer2 stop"}; }},
  {"the full conversation bar, every bar moved",
   [](StagesFixture& f) { f.reachStage(6, 3000); f.wait(99 * 1800); },
   [](StagesFixture& f) { f.wait(1800); },
   [] { return Trace{"Form2.ProgressBar3 position=100", "Timer3 stop", "clock", "Form1.Button1 enabled=1",
                     "Form1.Button2 enabled=0", "Form2.Button2 enabled=0", "Form2.Button1 enabled=1"} +
               kFirstBarsEmptied +
               Trace{"Form2.ProgressBar1 position=0", "Form2.ProgressBar2 position=0",
                     "Form2.ProgressBar3 position=0", caption("Form1.Label20", kStart),
                     caption("Form2.Label21", kEnd + "10:05:30"),
                     caption("Form2.Label23", kDuration + "00:05:30"), kBox}; }},
  {"second window's Стоп in the preparation",
   [](StagesFixture& f) { f.reachStage(4, 3000); f.wait(1200); },
   [](StagesFixture& f) { f.second().Button2->click(); },
   [] { return Trace{"clock", "Form1.Button1 enabled=1", "Form1.Button2 enabled=0", "Form2.Button2 enabled=0",
                     "Form2.Button1 enabled=1", "Form2.Button4 enabled=0"} +
               kFirstBarsEmptied +
               Trace{"Form2.ProgressBar1 position=0", "Timer1 stop", caption("Form1.Label20", kStart),
                     caption("Form2.Label21", kEnd + "10:05:30"),
                     caption("Form2.Label23", kDuration + "00:05:30"), kBox}; }},
  {"Заново",
   [](StagesFixture& f) { f.reachStage(4, 0); f.second().Button2->click(); },
   [](StagesFixture& f) { f.second().Button1->click(); },
   [] { return Trace{"Form2 hide", "Form1 show", caption("Form2.Label20", kStart),
                     caption("Form2.Label21", kEnd), caption("Form2.Label23", kDuration)}; }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryHandler, HandlerSteps, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return "Row" + std::to_string(row.index); });

}  // namespace
