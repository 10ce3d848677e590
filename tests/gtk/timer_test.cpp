// Timers on the real main loop: a short check in real time with generous
// bounds. The rules in detail are tested in virtual time.
#include "ui/timer.h"

#include <sys/resource.h>

#include <memory>
#include <span>

#include "gtk_probe.h"
#include "ui/application.h"
#include "ui/error.h"

namespace {

using gtk_tests::nowUs;
using gtk_tests::runFor;
using gtk_tests::runUntil;

class GtkTimerTest : public gtk_tests::GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    if (IsSkipped()) return;
    backend = std::make_unique<ui::gtk::GtkBackend>(std::span<const unsigned long>{});
    application = std::make_unique<ui::Application>(*backend, "chronetta");
  }

  // A timer whose ticks are recorded (monotonic µs), then passed to `then`.
  std::unique_ptr<ui::Timer> makeTimer(unsigned intervalMs, std::function<void()> then = {}) {
    auto timer = std::make_unique<ui::Timer>("Timer1", intervalMs);
    timer->attach(backend->makeTimer(*timer));
    timer->setOnTimer([this, then](ui::Object*) {
      ticks.push_back(nowUs());
      if (then) then();
    });
    return timer;
  }

  std::unique_ptr<ui::gtk::GtkBackend> backend;
  std::unique_ptr<ui::Application> application;
  std::vector<gint64> ticks;
};

TEST_F(GtkTimerTest, TicksComeOneIntervalApart) {
  auto timer = makeTimer(50);
  const gint64 enabled = nowUs();
  timer->setEnabled(true);
  ASSERT_TRUE(runUntil([&] { return ticks.size() >= 4; }, 5000)) << ticks.size() << " ticks";
  EXPECT_GE(ticks[0] - enabled, 50000);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 49000) << "tick " << i;
  }
  timer->setEnabled(false);
}

TEST_F(GtkTimerTest, DisabledInsideItsTickNeverTicksAgain) {
  std::unique_ptr<ui::Timer> timer;
  timer = makeTimer(20, [&] {
    if (ticks.size() == 2) timer->setEnabled(false);
  });
  timer->setEnabled(true);
  ASSERT_TRUE(runUntil([&] { return ticks.size() >= 2; }, 5000));
  runFor(200);
  EXPECT_EQ(ticks.size(), 2U);
  EXPECT_FALSE(timer->enabled());
}

TEST_F(GtkTimerTest, ReEnabledWaitsOneFullInterval) {
  auto timer = makeTimer(100);
  timer->setEnabled(true);
  ASSERT_TRUE(runUntil([&] { return ticks.size() >= 1; }, 5000));
  runFor(40);
  const gint64 restarted = nowUs();
  timer->setEnabled(false);
  timer->setEnabled(true);
  ASSERT_TRUE(runUntil([&] { return ticks.size() >= 2; }, 5000));
  EXPECT_GE(ticks[1] - restarted, 100000);
  timer->setEnabled(false);
}

// While the message box is open, its own loop keeps the timer ticking.
TEST_F(GtkTimerTest, TicksWhileTheMessageBoxIsOpen) {
  GtkDialog* open = nullptr;
  std::size_t ticksWhileOpen = 0;
  auto timer = makeTimer(50, [&] {
    if (open != nullptr && ++ticksWhileOpen == 3) gtk_dialog_response(open, GTK_RESPONSE_OK);
  });
  std::vector<std::string> labels;
  const gtk_tests::DialogWatch watch([&](GtkDialog* dialog) {
    open = dialog;
    for (GtkLabel* label : gtk_tests::messageLabels(dialog)) {
      if (*gtk_label_get_text(label) != '\0') labels.push_back(gtk_label_get_text(label));
    }
  });
  timer->setEnabled(true);
  application->messageBox("one\rtwo");
  EXPECT_EQ(ticksWhileOpen, 3U);
  EXPECT_EQ(labels, std::vector<std::string>{"one\ntwo"});
  timer->setEnabled(false);
}

// With no file descriptors left no timer can be made: the enabling fails,
// the timer counts as enabled and stays silent until disabled and enabled.
TEST_F(GtkTimerTest, EnablingFailsWhenTheSystemHasNoTimerLeft) {
  auto timer = makeTimer(20);
  // A first start and stop, and a first error, while descriptors are left:
  // the sanitizer build checks an object's type once, through a pipe, and
  // the stack trace loads its unwinder once.
  timer->setEnabled(true);
  timer->setEnabled(false);
  EXPECT_NE(ui::Error("warming up").stackTrace(), "");
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  rlimit none = limits;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  std::string error;
  try {
    timer->setEnabled(true);
  } catch (const ui::Error& e) {
    error = e.what();
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
  EXPECT_EQ(error, "No timers available");
  EXPECT_TRUE(timer->enabled());
  runFor(100);
  EXPECT_TRUE(ticks.empty());

  timer->setEnabled(false);
  timer->setEnabled(true);
  EXPECT_TRUE(runUntil([&] { return !ticks.empty(); }, 5000));
  timer->setEnabled(false);
}

}  // namespace
