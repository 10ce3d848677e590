// Whole interviews as an examiner runs them, on the virtual clock.
#include <ostream>
#include <sstream>
#include <vector>

#include "stages_fixture.h"

namespace {

using testing_support::at;
using windows_test::StagesFixture;
using Bars = std::vector<int>;

// The result lines with their prefix and no time after it, as a window shows them once it has been
// reset.
const std::string kBareStart = interview::kStartPrefix;
const std::string kBareEnd = interview::kEndPrefix;
const std::string kBareDuration = interview::kDurationPrefix;

// ---------------------------------------------------------------------------
// Four "Далее" in a row hand over, each bar left where its stage was cut.

struct QuickRun {
  const char* what;
  // Virtual milliseconds let pass in each of the first window's four stages before its "Далее" is
  // pressed.
  std::int64_t msInStage[4];
  // Where each of those bars must then stand: one step per whole interval, at most 100. At 1200 ms
  // a step, 1199 gives 0, 3600 gives 3, and 130000, time enough for 108 steps, gives 100.
  int bars[4];
};

// GoogleTest finds this overload through the argument's namespace and prints the row's label in a
// failure instead of the bytes of the struct.
void PrintTo(const QuickRun& run, std::ostream* out) {
  *out << run.what;
}

class HandOver : public StagesFixture, public ::testing::WithParamInterface<QuickRun> {};

TEST_P(HandOver, LeavesTheFirstWindowsBarsWhereTheyStood) {
  const QuickRun& run = GetParam();
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  // The time passes before the click, so it counts for stage i alone. The 1199 ms spent in stage 0
  // must not help stage 1, whose own 1200 ms give exactly one step.
  for (int i = 0; i < 4; ++i) {
    advance(run.msInStage[i]);
    stage(i).next->click();
  }
  EXPECT_FALSE(form1->visible());
  EXPECT_TRUE(form2->visible());
  EXPECT_EQ(allBars(), (Bars{run.bars[0], run.bars[1], run.bars[2], run.bars[3], 0, 0, 0}));
  // The first window waits hidden with its "Стоп" on; nothing of it runs.
  EXPECT_FALSE(form1->Button1->enabled());
  EXPECT_TRUE(form1->Button2->enabled());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(stage(i).next->enabled()) << i;
  // The second window waits for its own "Старт".
  EXPECT_TRUE(form2->Button3->enabled());
  EXPECT_FALSE(form2->Button2->enabled());
  EXPECT_FALSE(form2->Button1->enabled());
  EXPECT_EQ(backend.scheduledTimers(), 0);
  // An hour is far more than the 180 s the slowest bar needs to fill, so a timer left running in
  // either window would show up as a moved bar.
  advance(3600 * 1000);
  EXPECT_EQ(allBars(), (Bars{run.bars[0], run.bars[1], run.bars[2], run.bars[3], 0, 0, 0}));
  EXPECT_TRUE(form2->Button3->enabled());
}

INSTANTIATE_TEST_SUITE_P(Runs, HandOver,
                         ::testing::Values(
                             // all within the first interval: no bar has moved
                             QuickRun{"at once", {0, 0, 0, 0}, {0, 0, 0, 0}},
                             // one millisecond short of a tick, and exactly on it
                             QuickRun{
                                 "on the edges of ticks", {1199, 1200, 3600, 1799}, {0, 1, 3, 0}},
                             // a full stage among cut ones
                             QuickRun{"one stage full", {6000, 0, 130000, 1800}, {5, 0, 100, 1}}),
                         [](const auto& row) { return "Row" + std::to_string(row.index); });

// ---------------------------------------------------------------------------
// A bar that fills stops its timer and waits for "Далее".

class FullBar : public StagesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FullBar, StopsAndWaitsForNext) {
  const int index = GetParam();
  ASSERT_TRUE(startUp());
  reachStage(index);
  const auto s = stage(index);
  // A bar takes 100 ticks to fill. For stage 0 this is 119999 ms: the 99th tick came at 118800 and
  // the 100th is due at 120000, so the advance(1) below fires that one alone.
  advance(100 * s.interval - 1);
  EXPECT_EQ(s.bar->position(), 99);
  EXPECT_TRUE(s.timer->enabled());
  std::vector<bool> nextEnabled;
  // Recorded just before the last tick, so the comparison after it shows what that tick changed.
  // Stage 6 is left out because its `next` is nullptr.
  for (int other = 0; other < 6; ++other) nextEnabled.push_back(stage(other).next->enabled());
  advance(1);
  EXPECT_EQ(s.bar->position(), 100);
  EXPECT_FALSE(s.timer->enabled());
  EXPECT_TRUE(s.next->enabled());
  // The full bar enables its own "Далее" and touches no other.
  for (int other = 0; other < 6; ++other) {
    if (other != index) {
      EXPECT_EQ(stage(other).next->enabled(), nextEnabled[other]) << "stage " << other;
    }
  }
  EXPECT_EQ(backend.nextDue(), -1);
  advance(3600 * 1000);
  EXPECT_EQ(s.bar->position(), 100);
  EXPECT_TRUE(s.next->enabled());
  EXPECT_TRUE(s.stop->enabled());
  EXPECT_TRUE(backend.boxes().empty());

  s.next->click();
  // Stage 3 is the last of the first window. Its "Далее" only hands over; the timer of stage 4
  // starts with the second window's own "Старт".
  if (index == 3) form2->Button3->click();  // after the hand-over
  const auto following = stage(index + 1);
  EXPECT_TRUE(following.timer->enabled());
  EXPECT_EQ(s.bar->position(), 100);
  EXPECT_FALSE(s.next->enabled());
}

// Range leaves out its end, so this runs stages 0 to 5. Stage 6 has no "Далее", yet it still
// serves as the following stage for index 5.
INSTANTIATE_TEST_SUITE_P(StagesWithNext, FullBar, ::testing::Range(0, 6));

// ---------------------------------------------------------------------------
// "Стоп" in every stage of either window ends the interview there.

class Stop : public StagesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(Stop, EndsTheInterviewWithTheResultLines) {
  const int index = GetParam();
  ASSERT_TRUE(startUp());
  setWallClock(at(10, 0, 0));
  // The 2400 ms in each earlier stage leave those bars part-filled, so the reset has something to
  // clear besides the current bar.
  reachStage(index, 2400);
  // Long enough to move the bar of any stage, too short to fill it: 75 steps at 600 ms, 37 at 1200
  // and 25 at 1800.
  advance(45000);
  // If the bar had not moved, finding it at zero after "Стоп" would prove nothing.
  ASSERT_GT(stage(index).bar->position(), 0);
  // The wall clock also runs on with advance(). Setting it again makes the expected end and
  // duration the same however many stages came before.
  setWallClock(at(10, 5, 30));
  stage(index).stop->click();

  EXPECT_EQ(allBars(), (Bars{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(backend.scheduledTimers(), 0);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{interview::kEndMessage});
  EXPECT_TRUE(form1->Button1->enabled());
  EXPECT_FALSE(form1->Button2->enabled());
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(stage(i).next->enabled()) << i;
  if (index < 4) {
    EXPECT_TRUE(form1->visible());
    EXPECT_EQ(form1->Label20->caption(), startLine("10:00:00"));
    EXPECT_EQ(form1->Label21->caption(), endLine("10:05:30"));
    EXPECT_EQ(form1->Label23->caption(), durationLine("00:05:30"));
  } else {
    EXPECT_TRUE(form2->visible());
    EXPECT_FALSE(form2->Button2->enabled());
    EXPECT_TRUE(form2->Button1->enabled());
    EXPECT_FALSE(form2->Button3->enabled());
    EXPECT_EQ(form2->Label20->caption(), startLine("10:00:00"));
    EXPECT_EQ(form2->Label21->caption(), endLine("10:05:30"));
    EXPECT_EQ(form2->Label23->caption(), durationLine("00:05:30"));
    // The hidden first window is back to its start-up look.
    EXPECT_EQ(form1->Label20->caption(), kBareStart);
    EXPECT_EQ(form1->Label21->caption(), kBareEnd);
    EXPECT_EQ(form1->Label23->caption(), kBareDuration);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, Stop, ::testing::Range(0, 7));

// ---------------------------------------------------------------------------
// The full bar of the conversation ends the interview without any button.

TEST_F(StagesFixture, FullConversationBarEndsTheInterviewAndResetsBothWindows) {
  ASSERT_TRUE(startUp());
  setWallClock(at(10, 0, 0));
  reachStage(6, 3000);  // 18 s in, every earlier bar part-filled
  advance(100 * 1800 - 1);
  // At 3000 ms a stage, an interval of 1200 ms gives 2 steps, 1800 gives 1 and 600 gives 5. The
  // conversation has had 179999 ms, one short of its 100th step.
  EXPECT_EQ(allBars(), (Bars{2, 2, 2, 1, 5, 1, 99}));
  EXPECT_TRUE(backend.boxes().empty());

  // What the examiner sees behind the box when it comes up.
  std::vector<std::string> linesBehindBox;
  // The callback runs while the box is up. Captions read only after advance(1) returns could not
  // tell whether the lines were filled in before the box or after it.
  backend.onBox = [&](const ui::headless::HeadlessBackend::Box&) {
    linesBehindBox = {form2->Label20->caption(), form2->Label21->caption(),
                      form2->Label23->caption()};
    return ui::BoxAnswer::Ok;
  };
  // This millisecond completes the 180 s of the conversation. With the 18 s before it that makes
  // 198 s, hence 10:03:18 and 00:03:18.
  advance(1);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{interview::kEndMessage});
  EXPECT_EQ(linesBehindBox, (std::vector<std::string>{startLine("10:00:00"), endLine("10:03:18"),
                                                      durationLine("00:03:18")}));
  EXPECT_EQ(allBars(), (Bars{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(backend.scheduledTimers(), 0);
  EXPECT_TRUE(form2->visible());
  EXPECT_TRUE(form2->Button1->enabled());
  EXPECT_FALSE(form2->Button2->enabled());
  EXPECT_TRUE(form1->Button1->enabled());
  EXPECT_FALSE(form1->Button2->enabled());
  EXPECT_EQ(form1->Label20->caption(), kBareStart);
  EXPECT_EQ(form1->Label21->caption(), kBareEnd);
  EXPECT_EQ(form1->Label23->caption(), kBareDuration);
}

// ---------------------------------------------------------------------------
// "Заново" shows the first window exactly as start-up left it.

// Every control's state, by name.
std::vector<std::string> stateOf(const ui::Form& form) {
  // Entries follow the form's own order, so two snapshots are equal only when the same controls
  // stand in the same order with the same state.
  std::vector<std::string> state{form.name() + (form.visible() ? " shown" : " hidden")};
  for (const auto& control : form.controls()) {
    std::ostringstream line;
    line << control->name();
    if (auto* label = dynamic_cast<const ui::Label*>(control.get()))
      line << ' ' << label->caption();
    if (auto* button = dynamic_cast<const ui::Button*>(control.get()))
      line << ' ' << button->caption() << (button->enabled() ? " on" : " off");
    if (auto* bar = dynamic_cast<const ui::ProgressBar*>(control.get()))
      line << ' ' << bar->position();
    state.push_back(line.str());
  }
  // Timers are listed apart from the controls, so they need a pass of their own; one left running
  // would otherwise go unnoticed.
  for (const auto& timer : form.timers())
    state.push_back(timer->name() + (timer->enabled() ? " on" : " off"));
  return state;
}

class Again : public StagesFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Again, ShowsTheFirstWindowAsAtStartUpAndANewInterviewRuns) {
  const bool byStop = GetParam();
  ASSERT_TRUE(startUp());
  // Has to be taken before reachStage(), which begins by pressing the first window's "Старт".
  const auto atStartUp = stateOf(*form1);
  // "Стоп" is tried from stage 5, in the middle of the second window. The other way of ending
  // needs stage 6, whose bar ends the interview when full.
  reachStage(byStop ? 5 : 6, 3000);
  if (byStop) {
    advance(1000);
    form2->Button2->click();
  } else {
    advance(100 * 1800);
  }
  ASSERT_TRUE(form2->Button1->enabled());
  form2->Button1->click();

  EXPECT_EQ(stateOf(*form1), atStartUp);
  // The second window is hidden, emptied, with only "Заново" on.
  EXPECT_FALSE(form2->visible());
  EXPECT_EQ(allBars(), (Bars{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(form2->Label20->caption(), kBareStart);
  EXPECT_EQ(form2->Label21->caption(), kBareEnd);
  EXPECT_EQ(form2->Label23->caption(), kBareDuration);
  EXPECT_TRUE(form2->Button1->enabled());
  EXPECT_FALSE(form2->Button2->enabled() || form2->Button3->enabled() ||
               form2->Button4->enabled() || form2->Button5->enabled());

  // The next student: a new start time reaches the second window, and the
  // hand-over finds it ready.
  setWallClock(at(11, 0, 0));
  // A second interview on the same two forms: anything the first one left behind, such as its
  // start time or a disabled button, would fail the checks below.
  handOver();
  EXPECT_EQ(form2->Label20->caption(), startLine("11:00:00"));
  EXPECT_TRUE(form2->Button3->enabled());
  EXPECT_FALSE(form2->Button1->enabled());
  EXPECT_FALSE(form2->Button2->enabled());
}

INSTANTIATE_TEST_SUITE_P(EndedBy, Again, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "Stop" : "FullBar"; });

// ---------------------------------------------------------------------------
// Durations count forward from the first window's "Старт".

struct Timing {
  const char* what;
  // Wall-clock times in seconds, as setWallClock() takes them. A stop after midnight has a day
  // added, so it stays later than the start.
  std::int64_t start;
  std::int64_t stop;
  int how;  // 1: first window's "Стоп"; 2: second window's "Стоп"; 3: full conversation bar
  const char* startText;
  const char* stopText;
  const char* duration;
};

void PrintTo(const Timing& timing, std::ostream* out) {
  *out << timing.what;
}

class Durations : public StagesFixture, public ::testing::WithParamInterface<Timing> {};

TEST_P(Durations, AreShownInTheWindowWhereTheInterviewEnded) {
  const Timing& t = GetParam();
  ASSERT_TRUE(startUp());
  setWallClock(t.start);
  form1->Button1->click();
  // The lines are looked for in the first window unless the interview goes on to the second; that
  // branch points all three at the other form's labels.
  const ui::Label* lines[3] = {form1->Label20, form1->Label21, form1->Label23};
  if (t.how == 1) {
    setWallClock(t.stop);
    form1->Button2->click();
  } else {
    for (ui::Button* next : {form1->Button3, form1->Button4, form1->Button5, form1->Button6})
      next->click();
    // Ten minutes pass before the second window's "Старт". A duration counted from that press
    // would come out 600 s short.
    setWallClock(t.start + 600);  // the second window's "Старт" takes no time
    form2->Button3->click();
    form2->Button4->click();
    // For a full bar the clock is set 180 s early, because the advance() below takes exactly that
    // long. To end at 10:21:30 the conversation starts at 10:18:30.
    setWallClock(t.how == 2 ? t.stop : t.stop - 180);
    form2->Button5->click();
    if (t.how == 2) form2->Button2->click();
    if (t.how == 3) advance(100 * 1800);
    lines[0] = form2->Label20, lines[1] = form2->Label21, lines[2] = form2->Label23;
  }
  EXPECT_EQ(lines[0]->caption(), startLine(t.startText));
  EXPECT_EQ(lines[1]->caption(), endLine(t.stopText));
  EXPECT_EQ(lines[2]->caption(), durationLine(t.duration));
}

// Seconds in a day. With it, 23:58:00 to 00:03:30 is 330 s forward, shown as 00:05:30.
constexpr std::int64_t kNextDay = 86400;

INSTANTIATE_TEST_SUITE_P(
    Clock, Durations,
    ::testing::Values(
        Timing{"first window", at(10, 0, 0), at(10, 5, 30), 1, "10:00:00", "10:05:30", "00:05:30"},
        Timing{"at once", at(10, 0, 0), at(10, 0, 0), 1, "10:00:00", "10:00:00", "00:00:00"},
        Timing{"past midnight", at(23, 58, 0), at(0, 3, 30) + kNextDay, 1, "23:58:00", "00:03:30",
               "00:05:30"},
        Timing{"second window's Stop", at(10, 0, 0), at(10, 12, 7), 2, "10:00:00", "10:12:07",
               "00:12:07"},
        Timing{"full conversation", at(10, 0, 0), at(10, 21, 30), 3, "10:00:00", "10:21:30",
               "00:21:30"},
        Timing{"full conversation past midnight", at(23, 50, 0), at(0, 11, 30) + kNextDay, 3,
               "23:50:00", "00:11:30", "00:21:30"}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

// ---------------------------------------------------------------------------
// Each window is centred on the screen every time it is shown.

TEST_F(StagesFixture, EveryShowCentresTheWindowOnTheScreenAsItIsThen) {
  ASSERT_TRUE(startUp());
  // Gives left, top and the number of times shown, or an empty vector for a form that has no
  // placement yet.
  auto placed = [this](const ui::Form& form) {
    const auto* shown = backend.placementOf(form);
    return shown == nullptr ? std::vector<int>{}
                            : std::vector<int>{shown->left, shown->top, shown->times};
  };
  // These numbers fit a window of 800 x 600 on a 1920 x 1080 screen: (1920 - 800) / 2 = 560 and
  // (1080 - 600) / 2 = 240.
  EXPECT_EQ(placed(*form1), (std::vector<int>{560, 240, 1}));
  EXPECT_EQ(placed(*form2), std::vector<int>{});  // built hidden

  // The screen changes between shows, so a position worked out once and kept would fail. Here
  // (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
  backend.screen = {1024, 768};
  handOver();
  EXPECT_EQ(placed(*form2), (std::vector<int>{112, 84, 1}));
  form2->Button3->click();
  form2->Button2->click();
  form2->Button1->click();
  // "Заново" shows the first window a second time, so its count is 2 and its place follows the
  // smaller screen.
  EXPECT_EQ(placed(*form1), (std::vector<int>{112, 84, 2}));

  backend.screen = {1920, 1080};
  handOver();
  EXPECT_EQ(placed(*form2), (std::vector<int>{560, 240, 2}));
}

}  // namespace
