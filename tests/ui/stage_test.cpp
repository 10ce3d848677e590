// The progress bar's rules and the stage step that each tick performs.
#include "stages/stage.h"

#include "probe_form.h"

namespace {

using ui_tests::ProbeForm;

// Records what the bar tells its widget.
struct RecordingBar : ui::ProgressBarPeer {
  explicit RecordingBar(std::vector<int>& record) : shown(record) {}
  // Only the position is recorded; the range passed along with it is ignored.
  void showPosition(int position, int, int) override { shown.push_back(position); }
  std::vector<int>& shown;
};

class BarTest : public ProbeForm {
 protected:
  BarTest() : bar(form.addProgressBar("ProgressBar1", {32, 128, 664, 20}, 0)) {
    // Attached in the constructor's body, when shown has been built; the peer keeps a reference to
    // it.
    bar.attach(std::make_unique<RecordingBar>(shown));
  }
  ui::ProgressBar& bar;
  std::vector<int> shown;
};

TEST_F(BarTest, StartsEmptyOverZeroToAHundred) {
  EXPECT_EQ(bar.min(), 0);
  EXPECT_EQ(bar.max(), 100);
  EXPECT_EQ(bar.position(), 0);
  EXPECT_EQ(bar.step(), 1);
}

TEST_F(BarTest, NewPositionIsClampedToTheRange) {
  // Each row makes two calls, from and then set, because the bar carries its position over from
  // the row before.
  struct Row {
    int from;
    int set;
    int reads;
  };
  const Row rows[] = {{0, 37, 37},    {0, -5, 0},          {0, 150, 100},
                      {99, 100, 100}, {100, 101, 100},     {100, 0, 0},
                      {50, -1, 0},    {0, INT32_MAX, 100}, {5, INT32_MIN, 0}};
  for (const Row& row : rows) {
    bar.setPosition(row.from);
    bar.setPosition(row.set);
    EXPECT_EQ(bar.position(), row.reads) << row.from << " -> " << row.set;
    // Looks at the last value shown, not at a count: going from 100 to 101 leaves the widget at
    // 100 whether or not it is told again.
    EXPECT_EQ(shown.back(), row.reads) << row.from << " -> " << row.set;
  }
}

// The bar starts at 0, so setting 0 is no change either. Of the two calls with 42 only the first
// reaches the widget.
TEST_F(BarTest, SamePositionDoesNothing) {
  bar.setPosition(0);
  EXPECT_TRUE(shown.empty());
  bar.setPosition(42);
  bar.setPosition(42);
  EXPECT_EQ(shown, std::vector<int>{42});
}

// A stage: its bar, its own timer and its Next button, the tick doing the
// step.
class StageTest : public ProbeForm {
 protected:
  static constexpr unsigned kInterval = 1200;

  StageTest()
      : bar(form.addProgressBar("ProgressBar1", {32, 128, 664, 20}, 0)),
        next(form.addButton("Button3", {704, 128, 64, 20}, {}, "Далее", false, 6)),
        timer(form.addTimer("Timer1", kInterval)) {
    // Counts the tick before the step, so ticks shows how often the timer fired, even when the bar
    // does not move.
    timer.setOnTimer([this](ui::Object*) {
      ++ticks;
      stages::step(bar, timer, next);
    });
  }

  ui::ProgressBar& bar;
  ui::Button& next;
  ui::Timer& timer;
  int ticks = 0;
};

TEST_F(StageTest, HundredTicksFillTheBarAndTheHundredthStopsTheTimer) {
  timer.setEnabled(true);
  // 99 ticks of 1200 ms make 118800 ms; the hundredth is due at 120000.
  backend.advance(99 * kInterval);
  EXPECT_EQ(bar.position(), 99);
  EXPECT_TRUE(timer.enabled());
  EXPECT_FALSE(next.enabled());

  backend.advance(kInterval);
  EXPECT_EQ(bar.position(), 100);
  EXPECT_FALSE(timer.enabled());
  EXPECT_TRUE(next.enabled());
  // A stopped timer must leave nothing scheduled in the backend, or it could still fire.
  EXPECT_EQ(backend.scheduledTimers(), 0);

  backend.advance(10 * kInterval);
  EXPECT_EQ(ticks, 100) << "no 101st tick";
  EXPECT_EQ(bar.position(), 100);
}

// The step has to finish the stage even when there is nothing left to add, otherwise the timer
// would run on.
TEST_F(StageTest, TickOnAFullBarStopsTheStageAndEnablesNext) {
  bar.setPosition(100);
  timer.setEnabled(true);
  backend.advance(kInterval);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(bar.position(), 100);
  EXPECT_FALSE(timer.enabled());
  EXPECT_TRUE(next.enabled());
}

TEST_F(StageTest, FullBarLeavesAnEnabledNextEnabled) {
  next.setEnabled(true);
  bar.setPosition(99);
  timer.setEnabled(true);
  backend.advance(kInterval);
  EXPECT_EQ(bar.position(), 100);
  EXPECT_TRUE(next.enabled());
  EXPECT_FALSE(timer.enabled());
}

TEST_F(StageTest, StoppedStageKeepsItsBarAndContinuesFromThere) {
  timer.setEnabled(true);
  // Stops 500 ms into the 41st interval, at 48500 ms.
  backend.advance(40 * kInterval + 500);
  timer.setEnabled(false);
  backend.advance(10 * kInterval);
  EXPECT_EQ(bar.position(), 40);

  timer.setEnabled(true);
  // Those 500 ms are not credited: after the restart a full 1200 ms must pass, so at 1199 the bar
  // still reads 40.
  backend.advance(kInterval - 1);
  EXPECT_EQ(bar.position(), 40);
  backend.advance(1);
  EXPECT_EQ(bar.position(), 41);
  backend.advance(59 * kInterval);
  EXPECT_EQ(bar.position(), 100);
  EXPECT_TRUE(next.enabled());
}

// A stalled loop delays the stage by the lateness of the tick it held up.
TEST_F(StageTest, StallDelaysTheFullBarByTheLateTick) {
  timer.setEnabled(true);
  backend.advance(10 * kInterval);
  backend.stall(10000);  // the tick due at 13200 comes at 22000
  EXPECT_EQ(bar.position(), 11);
  // The stall yields one tick, not a burst to catch up, and the next is due 1200 ms after it. The
  // 89 ticks left take 106800 ms from 22000, so the bar fills at 128800, which is 8800 later than
  // without the stall.
  backend.advance(89 * kInterval - 1);
  EXPECT_EQ(bar.position(), 99);
  backend.advance(1);
  EXPECT_EQ(bar.position(), 100);
  EXPECT_EQ(backend.now(), 100 * kInterval + 8800);
}

}  // namespace
