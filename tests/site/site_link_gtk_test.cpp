// Both windows on the real toolkit: a click on the footer while a stage is
// counting starts a browser that keeps running, and the stage's ticks stay
// on schedule meanwhile.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>

#include "app/program.h"
#include "icon/icon.h"
#include "stub_browsers.h"
#include "system/services.h"
#include "system/user_environment.h"
#include "toolkit/toolkit_probe.h"
#include "ui/application.h"
#include "windows/site_config.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace {

bool displayOpen = false;

TEST(SiteLinkOnGtk, AClickDuringAStageKeepsItsTicksOnSchedule) {
  if (!displayOpen) GTEST_SKIP() << "no X display: set DISPLAY (./test.sh starts Xvfb)";
  site_testing::StubBrowsers stubs(site_testing::StubBrowsers::Mode::Hold);
  const std::string chromium = stubs.binDir() + "/chromium";
  const std::string missing = stubs.binDir() + "/missing";
  sys::Services services;
  services.browsers.chromium.path = chromium.c_str();
  services.browsers.firefox.path = missing.c_str();
  services.platform.marker = "/";

  port::GtkBackend backend(chronetta::windowIconProperty());
  ui::Application application(backend, "chronetta");
  const app::InterviewWindows windows(application, services);
  ASSERT_TRUE(windows.opened());
  TForm1& form1 = windows.first();
  form1.Button1->click();

  // The moments the bar moved, sampled every 2 ms; the footer is clicked
  // right after the first tick.
  struct Watch {
    TForm1* form;
    std::vector<gint64> ticks;
    int seen = 0;
  } watch{&form1, {}, 0};
  const gint64 started = g_get_monotonic_time();
  const guint sampler = g_timeout_add(
      2,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Watch*>(data);
        const int position = w->form->ProgressBar1->position();
        if (position != w->seen) {
          w->seen = position;
          w->ticks.push_back(g_get_monotonic_time());
          if (position == 1) w->form->Label22->click();
        }
        if (position >= 3 || g_get_monotonic_time() - w->ticks.front() > 15'000'000)
          gtk_main_quit();
        return G_SOURCE_CONTINUE;
      },
      &watch);
  // The first tick comes after one interval; nothing ends the loop before it.
  watch.ticks.push_back(started);
  gtk_main();
  g_source_remove(sampler);

  const auto starts = stubs.waitForStarts(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"chromium", windows::kSiteAddress}));
  EXPECT_EQ(kill(starts[0].pid, 0), 0) << "the browser has ended already";
  stubs.release();

  ASSERT_EQ(watch.ticks.size(), 4u) << "the bar did not reach 3";
  const gint64 interval = form1.Timer1->interval() * 1000;
  // Ticks 2 and 3 come after the click; a generous bound, far below the
  // seconds a browser that is waited for would take.
  for (std::size_t i = 2; i < watch.ticks.size(); ++i) {
    EXPECT_LT(watch.ticks[i] - watch.ticks[i - 1], interval + 500'000) << "tick " << i;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests at build time needs no display.
  if (!::testing::GTEST_FLAG(list_tests))
    displayOpen = port::initialise(argc, argv, sys::setForThisProgram);
  return RUN_ALL_TESTS();
}
