// The error box on the real main loop: OK carries on; Cancel, or a second
// error while the box is open, ends the process with status 0 once the
// report is out.
#include "ui/error.h"

#include <unistd.h>

#include <memory>
#include <span>
#include <sstream>

#include "gtk_probe.h"
#include "ui/application.h"
#include "ui/timer.h"

namespace {

using gtk_tests::DialogWatch;

void clickButton(GtkDialog* dialog, const std::string& label) {
  for (GtkButton* button : gtk_tests::dialogButtons(dialog)) {
    if (toolkit_probe::labelOf(button) == label) return gtk_button_clicked(button);
  }
  ADD_FAILURE() << "no button " << label;
  gtk_dialog_response(dialog, GTK_RESPONSE_NONE);
}

class ErrorBoxTest : public gtk_tests::GtkTest {};

TEST_F(ErrorBoxTest, OkCarriesOn) {
  port::GtkBackend backend{std::span<const std::uint32_t>{}};
  ui::Application application(backend, "/usr/bin/chronetta");
  std::ostringstream report;
  application.setReportSink([&report](std::string_view text) { report << text; });
  const DialogWatch watch([](GtkDialog* dialog) { clickButton(dialog, toolkit_probe::okLabel()); });
  application.dispatch([] { throw ui::Error("Disk on fire"); });
  EXPECT_TRUE(watch.seen());
  bool after = false;
  application.dispatch([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(report.str().rfind("Disk on fire\n  at ", 0), 0U) << report.str();
}

// In a child process (the test binary started afresh), with its standard
// output joined to standard error so the report can be matched.
class ErrorDeathTest : public gtk_tests::GtkTest {
 protected:
  void SetUp() override {
    GtkTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  static void inChild(const std::function<void(ui::Application&)>& scenario) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    port::GtkBackend backend{std::span<const std::uint32_t>{}};
    ui::Application application(backend, "/usr/bin/chronetta");
    // Fails the child with its own status when a second box comes up or
    // nothing ends it.
    gint64 deadline = gtk_tests::nowUs() + 10'000'000;
    g_timeout_add(
        10,
        [](gpointer end) -> gboolean {
          int dialogs = 0;
          GList* toplevels = gtk_window_list_toplevels();
          for (GList* it = toplevels; it != nullptr; it = it->next) {
            if (GTK_IS_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data))) ++dialogs;
          }
          g_list_free(toplevels);
          if (dialogs > 1) std::_Exit(3);
          if (gtk_tests::nowUs() > *static_cast<const gint64*>(end)) std::_Exit(4);
          return G_SOURCE_CONTINUE;
        },
        &deadline);
    scenario(application);
    std::fputs("the program went on\n", stderr);
    std::_Exit(5);
  }
};

TEST_F(ErrorDeathTest, CancelEndsTheProgramWithStatusZeroAfterTheReport) {
  EXPECT_EXIT(inChild([](ui::Application& application) {
                const DialogWatch watch(
                    [](GtkDialog* dialog) { clickButton(dialog, toolkit_probe::cancelLabel()); });
                application.dispatch([] { throw ui::Error("Disk on fire"); });
              }),
              ::testing::ExitedWithCode(0), "Disk on fire\n  at ");
}

TEST_F(ErrorDeathTest, ClosingTheBoxEndsTheProgramWithStatusZero) {
  EXPECT_EXIT(inChild([](ui::Application& application) {
                const DialogWatch watch(
                    [](GtkDialog* dialog) { gtk_tests::sendDelete(GTK_WIDGET(dialog)); });
                application.dispatch([] { throw ui::Error("Disk on fire"); });
              }),
              ::testing::ExitedWithCode(0), "Disk on fire\n  at ");
}

// A timer tick fails while the first error's box is open: the process ends
// at once, after the first report, without a second box.
TEST_F(ErrorDeathTest, SecondErrorWhileTheBoxIsOpenEndsTheProgram) {
  EXPECT_EXIT(inChild([](ui::Application& application) {
                ui::Timer failing(application, "Timer1", 50);
                failing.attach(application.backend().makeTimer(failing));
                failing.setOnTimer([](ui::Object*) { throw ui::Error("tick failed"); });
                application.dispatch([&] {
                  failing.setEnabled(true);
                  throw ui::Error("click failed");
                });
              }),
              ::testing::ExitedWithCode(0), "click failed\n  at [^\n]*\n(  at [^\n]*\n)*$");
}

}  // namespace
