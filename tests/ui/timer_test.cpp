// The periodic timer in virtual time: when ticks come, and when they stop.
#include "probe_form.h"

namespace {

using ui_tests::ProbeForm;
using Ticks = std::vector<ProbeForm::Ms>;

// Adds nothing to the base fixture; it gives these tests their own suite name. The times the tests
// expect are virtual milliseconds, so sums such as 500 + 1200 are exact.
class TimerTest : public ProbeForm {};

// The 60000 ms cover fifty intervals, so a timer that began enabled would show itself. The
// backend's count also shows that nothing was scheduled.
TEST_F(TimerTest, IsCreatedDisabledAndNeverTicksSo) {
  Ticks ticks;
  const ui::Timer& timer = addRecordedTimer(1200, ticks);
  backend.advance(60000);
  EXPECT_FALSE(timer.enabled());
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(backend.scheduledTimers(), 0);
}

// Enabled at 500, the timer is first due at 500 + 1200 = 1700. The advance of 1199 stops at 1699,
// and the next millisecond lands on the due time, which counts as reached.
TEST_F(TimerTest, TicksOneFullIntervalAfterEnablingAndEveryIntervalAfter) {
  Ticks ticks;
  ui::Timer& timer = addRecordedTimer(1200, ticks);
  backend.advance(500);
  timer.setEnabled(true);
  backend.advance(1199);
  EXPECT_TRUE(ticks.empty()) << "a moment short of one interval";
  backend.advance(1);
  EXPECT_EQ(ticks, (Ticks{1700}));
  backend.advance(3 * 1200);
  EXPECT_EQ(ticks, (Ticks{1700, 2900, 4100, 5300}));
}

// Had the second call at 700 restarted the interval, the tick would come at 1900 and the list
// would still be empty at 1200.
TEST_F(TimerTest, EnablingAnEnabledTimerKeepsItsSchedule) {
  Ticks ticks;
  ui::Timer& timer = addRecordedTimer(1200, ticks);
  timer.setEnabled(true);
  backend.advance(700);
  timer.setEnabled(true);
  backend.advance(500);
  EXPECT_EQ(ticks, (Ticks{1200}));
}

// The 700 ms run since the tick at 1200 are not credited: enabled again at 2900, the timer ticks
// at 2900 + 1200 = 4100, not at 3400.
TEST_F(TimerTest, DisabledAndEnabledAgainWaitsOneFullInterval) {
  Ticks ticks;
  ui::Timer& timer = addRecordedTimer(1200, ticks);
  timer.setEnabled(true);
  backend.advance(1900);
  timer.setEnabled(false);
  timer.setEnabled(false);  // disabling a disabled timer changes nothing
  backend.advance(1000);
  timer.setEnabled(true);  // at 2900
  backend.advance(1199);
  EXPECT_EQ(ticks, (Ticks{1200}));
  backend.advance(1);
  EXPECT_EQ(ticks, (Ticks{1200, 4100}));
}

TEST_F(TimerTest, DisabledInsideItsOwnTickNeverTicksAgain) {
  Ticks ticks;
  ui::Timer* timer = nullptr;
  // The callback captures the pointer by reference because the pointer is set only when
  // addRecordedTimer returns. The timer must therefore not tick before that, and it cannot while
  // it is disabled.
  timer = &addRecordedTimer(600, ticks, [&] { timer->setEnabled(false); });
  timer->setEnabled(true);
  backend.advance(60000);
  EXPECT_EQ(ticks, (Ticks{600}));
  EXPECT_FALSE(timer->enabled());
  EXPECT_EQ(backend.scheduledTimers(), 0);
}

TEST_F(TimerTest, RestartedInsideItsOwnTickWaitsOneIntervalFromThere) {
  Ticks ticks;
  ui::Timer* timer = nullptr;
  // Each tick drops the schedule and starts a new one, so the next tick comes 600 ms after this
  // one. An old schedule left beside the new one would give duplicate entries.
  timer = &addRecordedTimer(600, ticks, [&] {
    timer->setEnabled(false);
    timer->setEnabled(true);
  });
  timer->setEnabled(true);
  backend.advance(1800);
  EXPECT_EQ(ticks, (Ticks{600, 1200, 1800}));
}

// Two timers due at the same moment: the first one's tick disables the
// second, whose due tick must not be delivered after that.
TEST_F(TimerTest, DisabledByAnotherTickAtTheSameMomentDoesNotTick) {
  Ticks first;
  Ticks second;
  ui::Timer* secondTimer = nullptr;
  ui::Timer& firstTimer = addRecordedTimer(1200, first, [&] { secondTimer->setEnabled(false); });
  secondTimer = &addRecordedTimer(1200, second);
  // The first timer is enabled first so that its tick is delivered first at 1200; the other order
  // would let the second timer tick once.
  firstTimer.setEnabled(true);
  secondTimer->setEnabled(true);
  backend.advance(5000);
  // Ticks at 1200, 2400, 3600 and 4800 fit into 5000 ms.
  EXPECT_EQ(first.size(), 4U);
  EXPECT_TRUE(second.empty());
}

// A stalled loop delivers one late tick, then keeps the interval from that
// late delivery: the lost time is not made up.
TEST_F(TimerTest, StallGivesOneLateTickNeverABurst) {
  Ticks ticks;
  ui::Timer& timer = addRecordedTimer(1200, ticks);
  timer.setEnabled(true);
  backend.advance(1300);
  // The tick due at 2400 is delivered at 1300 + 10000 = 11300, and the next is due 1200 ms after
  // that, at 12500.
  backend.stall(10000);  // 11300
  EXPECT_EQ(ticks, (Ticks{1200, 11300}));
  EXPECT_EQ(backend.nextDue(), 12500);
  backend.advance(2400);
  EXPECT_EQ(ticks, (Ticks{1200, 11300, 12500, 13700}));
}

TEST_F(TimerTest, StallWithSeveralTimersGivesEachOneLateTick) {
  Ticks slow;
  Ticks fast;
  addRecordedTimer(1800, slow).setEnabled(true);
  addRecordedTimer(600, fast).setEnabled(true);
  // By 10000 the fast timer has missed sixteen due times and the slow one five, yet each list gets
  // a single entry.
  backend.stall(10000);
  EXPECT_EQ(slow, (Ticks{10000}));
  EXPECT_EQ(fast, (Ticks{10000}));
  backend.advance(1200);
  EXPECT_EQ(fast, (Ticks{10000, 10600, 11200}));
}

}  // namespace
