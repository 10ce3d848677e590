// Timers on the real main loop: a short check in real time with generous
// bounds. The rules in detail are tested in virtual time.
#include "ui/timer.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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
    backend = std::make_unique<port::GtkBackend>(std::span<const std::uint32_t>{});
    application = std::make_unique<ui::Application>(*backend, "chronetta");
  }

  // A timer whose ticks are recorded (monotonic µs), then passed to `then`.
  std::unique_ptr<ui::Timer> makeTimer(unsigned intervalMs, std::function<void()> then = {}) {
    auto timer = std::make_unique<ui::Timer>(*application, "Timer1", intervalMs);
    timer->attach(backend->makeTimer(*timer));
    timer->setOnTimer([this, then](ui::Object*) {
      ticks.push_back(nowUs());
      if (then) then();
    });
    return timer;
  }

  std::unique_ptr<port::GtkBackend> backend;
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

// A loop held up for longer than an interval gets one late tick, and the
// next comes one interval after that late one: never a burst to catch up.
TEST_F(GtkTimerTest, AfterAStallTheNextTickIsOneIntervalAfterTheLateOne) {
  auto timer = makeTimer(100, [&] {
    if (ticks.size() == 1) g_usleep(250000);  // the loop stalls in the first tick
  });
  timer->setEnabled(true);
  ASSERT_TRUE(runUntil([&] { return ticks.size() >= 3; }, 5000));
  timer->setEnabled(false);
  EXPECT_GE(ticks[1] - ticks[0], 250000) << "the second tick waits for the stall";
  EXPECT_GE(ticks[2] - ticks[1], 99000) << "the third comes a full interval after the second";
}

// The descriptor of the one timer running in this process.
int timerDescriptor() {
  int found = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string() == "anon_inode:[timerfd]") {
      if (found >= 0) return -1;
      found = std::stoi(entry.path().filename().string());
    }
  }
  return found;
}

// The timer's descriptor is swapped behind its back for one that reads like
// a timer's but cannot be armed: that tick still comes, then the error box
// says so, as when a timer cannot be enabled, and no tick follows.
TEST_F(GtkTimerTest, ATimerThatCannotBeArmedAgainIsReportedAndFallsSilent) {
  std::string reported;
  application->setReportSink([&](std::string_view text) { reported += text; });
  auto timer = makeTimer(50);
  timer->setEnabled(true);
  const int fd = timerDescriptor();
  ASSERT_GE(fd, 0);
  const int unarmable = eventfd(1, EFD_NONBLOCK | EFD_CLOEXEC);  // 8 bytes to read at once
  ASSERT_GE(unarmable, 0);
  ASSERT_EQ(dup3(unarmable, fd, O_CLOEXEC), fd);
  close(unarmable);

  std::string boxText;
  const gtk_tests::DialogWatch watch([&](GtkDialog* dialog) {
    for (GtkLabel* label : gtk_tests::messageLabels(dialog)) boxText += gtk_label_get_text(label);
    gtk_dialog_response(dialog, GTK_RESPONSE_OK);
  });
  ASSERT_TRUE(runUntil([&] { return watch.seen(); }, 5000)) << "no error box";
  EXPECT_EQ(ticks.size(), 1U);
  EXPECT_NE(boxText.find("No timers available"), std::string::npos) << boxText;
  EXPECT_EQ(reported.rfind("No timers available\n", 0), 0U) << reported;
  runFor(200);
  EXPECT_EQ(ticks.size(), 1U);
  EXPECT_TRUE(timer->enabled());

  // Disabled and enabled again, it ticks once more.
  timer->setEnabled(false);
  timer->setEnabled(true);
  EXPECT_TRUE(runUntil([&] { return ticks.size() >= 2; }, 5000));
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
