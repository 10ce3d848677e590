// Start-up with and without the platform marker, and closing the windows.
#include "app/program.h"
#include "support/interview_fixture.h"
#include "ui/error.h"

namespace {

using testing_support::InterviewFixture;
using Box = ui::headless::HeadlessBackend::Box;

constexpr const char* kUnsupported = "Ваша ОС не поддерживается!\nНеобходима ОС Astra Linux!";

class StartUpTest : public InterviewFixture {};

TEST_F(StartUpTest, WithTheMarkerTheFirstWindowIsShownCentredAndTheSecondBuiltHidden) {
  ASSERT_TRUE(startUp());
  EXPECT_EQ(application->mainForm(), form1);
  EXPECT_TRUE(form1->visible());
  const auto* placed = backend.placementOf(*form1);
  ASSERT_NE(placed, nullptr);
  // Centring halves the space left over: on a 1920 by 1080 screen an 800 by 600 window lies at
  // 560, 240.
  EXPECT_EQ(placed->left, 560);
  EXPECT_EQ(placed->top, 240);
  ASSERT_NE(form2, nullptr);
  EXPECT_FALSE(form2->visible());
  EXPECT_EQ(backend.placementOf(*form2), nullptr) << "never shown";
  EXPECT_TRUE(backend.boxes().empty());
  EXPECT_EQ(form1->clientWidth(), 800);
  EXPECT_EQ(form1->clientHeight(), 600);
  EXPECT_EQ(form2->clientWidth(), 800);
  EXPECT_EQ(form2->clientHeight(), 600);
}

TEST_F(StartUpTest, WithoutTheMarkerTheBoxSaysSoAndNoWindowIsShown) {
  // A path that does not exist stands for a system without the marker.
  services.platform.marker = "/nonexistent/astra_version";
  EXPECT_FALSE(startUp());
  ASSERT_EQ(backend.boxes().size(), 1U);
  EXPECT_EQ(backend.boxes()[0].kind, ui::BoxKind::Information);
  EXPECT_EQ(backend.boxes()[0].title, "");
  EXPECT_EQ(backend.boxes()[0].text, kUnsupported);
  // The first form exists by now, so the test can ask it; it just has not been shown or made the
  // main form.
  EXPECT_FALSE(form1->visible());
  EXPECT_EQ(backend.placementOf(*form1), nullptr);
  EXPECT_EQ(form2, nullptr) << "start-up stops before the second window";
  EXPECT_EQ(application->mainForm(), nullptr);
}

TEST_F(StartUpTest, EachShowCentresTheWindowAgain) {
  ASSERT_TRUE(startUp());
  // The screen changes after the first show, so only a fresh calculation gives the new place:
  // (1366 - 800) / 2 = 283 and (768 - 600) / 2 = 84.
  backend.screen = {1366, 768};
  form1->hide();
  form1->show();
  const auto* placed = backend.placementOf(*form1);
  ASSERT_NE(placed, nullptr);
  // The show during start-up counts as the first placement.
  EXPECT_EQ(placed->times, 2);
  EXPECT_EQ(placed->left, 283);
  EXPECT_EQ(placed->top, 84);
}

// Closing a window as the window manager does ends the program at once: no
// handler runs, nothing is shown.
class ClosingTest : public InterviewFixture {
 protected:
  // The end of the program arrives here as an exception, so the test survives it and can check the
  // status and the boxes. If closeByUser returns, the failure after it is recorded.
  void expectClosingEndsTheProgram(ui::Form& form) {
    ASSERT_TRUE(form.visible());
    try {
      form.closeByUser();
      ADD_FAILURE() << "the program went on";
    } catch (const ui::ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    }
    EXPECT_TRUE(backend.boxes().empty());
  }
};

TEST_F(ClosingTest, FirstWindowWhileAStageCounts) {
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  advance(5000);
  // Makes sure the stage is really under way; otherwise the test would only close an idle window.
  ASSERT_GT(form1->ProgressBar1->position(), 0);
  expectClosingEndsTheProgram(*form1);
}

TEST_F(ClosingTest, SecondWindow) {
  ASSERT_TRUE(startUp());
  // The second window is built hidden and must be visible before it can be closed, which the
  // helper asserts first.
  handOver();
  expectClosingEndsTheProgram(*form2);
}

// The whole of start-up as the executable runs it, on the headless backend
// (whose loop returns at once).
TEST(RunProgramTest, EndsWithStatusZeroWithOrWithoutTheMarker) {
  struct Row {
    const char* marker;
    std::size_t boxes;
  };
  // The root folder exists on the system, so "/" serves as a marker that is present. The status is
  // 0 in both rows: a missing marker shows in the box, not in the exit status.
  for (const Row row : {Row{"/", 0}, Row{"/nonexistent/astra_version", 1}}) {
    // A new backend for each row, so the boxes of one are not counted in the next.
    ui::headless::HeadlessBackend backend;
    sys::Services services;
    services.platform.marker = row.marker;
    EXPECT_EQ(app::runProgram(backend, services, "/usr/bin/chronetta"), 0) << row.marker;
    EXPECT_EQ(backend.boxes().size(), row.boxes) << row.marker;
  }
}

}  // namespace
