// The dispatch point: an error escaping a handler, the error box and its
// answers, and the message box.
#include "probe_form.h"
#include "ui/error.h"
#include "ui/text.h"

namespace {

using ui::BoxAnswer;
using ui::BoxKind;
using Box = ui::headless::HeadlessBackend::Box;

class DispatchTest : public ui_tests::ProbeForm {
 protected:
  DispatchTest()
      : button(form.addButton("Button1", {616, 16, 75, 33}, {}, "Старт", true, 1)),
        label(form.addLabel("Label20", {32, 472, 330, 23}, {}, "")) {}

  // Every click of the button does `steps`.
  void onClick(std::function<void()> steps) {
    button.setOnClick([steps](ui::Object*) { steps(); });
  }

  ui::Button& button;
  ui::Label& label;
};

TEST_F(DispatchTest, ErrorAbandonsTheRestOfTheHandlerAndShowsTheErrorBox) {
  onClick([&] {
    label.setCaption("first step");
    throw ui::Error("Disk on fire");
    label.setCaption("second step");
  });
  button.click();

  EXPECT_EQ(label.caption(), "first step");
  ASSERT_EQ(backend.boxes().size(), 1U);
  const Box& box = backend.boxes()[0];
  EXPECT_EQ(box.kind, BoxKind::Error);
  EXPECT_EQ(box.title, "chronetta");
  EXPECT_EQ(box.text, ui::errorBoxText("Disk on fire"));
  // The message, then the stack trace, on the report stream.
  const std::string report = reports.str();
  EXPECT_EQ(report.rfind("Disk on fire\n", 0), 0U) << report;
  EXPECT_NE(report.find("  at "), std::string::npos) << report;
}

TEST_F(DispatchTest, AnyKindOfErrorIsReported) {
  struct Row {
    std::function<void()> raise;
    const char* message;
  };
  const Row rows[] = {
      {[] { throw ui::Error("one"); }, "one"},
      {[] { throw std::runtime_error("two"); }, "two"},
      {[] { throw std::out_of_range("three"); }, "three"},
      {[] { throw 42; }, "Unknown error"},
  };
  for (const Row& row : rows) {
    backend.clearBoxes();
    reports.str("");
    onClick(row.raise);
    button.click();
    ASSERT_EQ(backend.boxes().size(), 1U) << row.message;
    EXPECT_EQ(backend.boxes()[0].text, ui::errorBoxText(row.message));
    EXPECT_EQ(reports.str().rfind(std::string(row.message) + "\n", 0), 0U) << reports.str();
    EXPECT_NE(reports.str().find("  at "), std::string::npos) << reports.str();
  }
}

TEST_F(DispatchTest, OkCarriesOnWithTheLoop) {
  std::vector<Ms> ticks;
  addRecordedTimer(600, ticks).setEnabled(true);
  int clicks = 0;
  onClick([&] {
    ++clicks;
    throw ui::Error("x");
  });
  button.click();
  backend.advance(1200);
  button.click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(ticks.size(), 2U);
  EXPECT_EQ(backend.boxes().size(), 2U) << "each error after an OK gets its own box";
}

TEST_F(DispatchTest, CancelOrClosingTheBoxEndsTheProgramWithStatusZero) {
  backend.onBox = [](const Box&) { return BoxAnswer::Cancel; };
  bool after = false;
  onClick([] { throw ui::Error("x"); });
  label.setOnClick([&](ui::Object*) { after = true; });
  try {
    button.click();
    ADD_FAILURE() << "the program went on";
  } catch (const ui::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(backend.boxes().size(), 1U);
  EXPECT_FALSE(after);
}

// A timer tick fails while the first error's box is open: the program ends
// at once, without a second box.
TEST_F(DispatchTest, SecondErrorWhileTheBoxIsOpenEndsTheProgram) {
  ui::Timer& failing = form.addTimer("Timer1", 600);
  failing.setOnTimer([](ui::Object*) { throw ui::Error("tick failed"); });
  failing.setEnabled(true);
  backend.onBox = [this](const Box&) {
    backend.advance(1000);
    return BoxAnswer::Ok;
  };
  onClick([] { throw ui::Error("click failed"); });
  EXPECT_THROW(button.click(), ui::ProgramEnded);
  ASSERT_EQ(backend.boxes().size(), 1U);
  EXPECT_EQ(backend.boxes()[0].text, ui::errorBoxText("click failed"));
}

// While any box is open the loop goes on: a counting timer keeps ticking.
TEST_F(DispatchTest, TimersTickWhileABoxIsOpen) {
  std::vector<Ms> ticks;
  addRecordedTimer(600, ticks).setEnabled(true);
  backend.onBox = [this](const Box&) {
    backend.advance(1800);
    return BoxAnswer::Ok;
  };
  onClick([this] { application.messageBox("end"); });
  button.click();
  EXPECT_EQ(ticks, (std::vector<Ms>{600, 1200, 1800}));
  onClick([] { throw ui::Error("x"); });
  button.click();
  EXPECT_EQ(ticks.size(), 6U);
}

TEST_F(DispatchTest, MessageBoxIsAnUntitledInformationBoxWithItsBreaksNormalised) {
  onClick([this] { application.messageBox("one\rtwo\r\rthree\r\n<b>&amp;"); });
  button.click();
  ASSERT_EQ(backend.boxes().size(), 1U);
  EXPECT_EQ(backend.boxes()[0].kind, BoxKind::Information);
  EXPECT_EQ(backend.boxes()[0].title, "");
  EXPECT_EQ(backend.boxes()[0].text, "one\ntwo\n\nthree\n<b>&amp;");
  EXPECT_EQ(reports.str(), "") << "a message is no error";
}

// Enabling a timer fails when no schedule can be made: the handler stops
// there, and the timer counts as enabled but stays silent until it is
// disabled and enabled again.
TEST_F(DispatchTest, TimerWithoutAScheduleFailsTheHandlerAndStaysSilent) {
  std::vector<Ms> ticks;
  ui::Timer& timer = addRecordedTimer(1200, ticks);
  onClick([&] {
    label.setCaption("before");
    timer.setEnabled(true);
    label.setCaption("after");
  });
  backend.failTimerStarts(1);
  button.click();

  EXPECT_EQ(label.caption(), "before");
  ASSERT_EQ(backend.boxes().size(), 1U);
  EXPECT_EQ(backend.boxes()[0].kind, BoxKind::Error);
  EXPECT_EQ(backend.boxes()[0].text, ui::errorBoxText("No timers available"));
  EXPECT_EQ(reports.str().rfind("No timers available\n", 0), 0U) << reports.str();

  EXPECT_TRUE(timer.enabled());
  timer.setEnabled(true);  // already enabled: still no schedule
  backend.advance(10 * 1200);
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(backend.scheduledTimers(), 0);

  timer.setEnabled(false);
  timer.setEnabled(true);
  backend.advance(1200);
  EXPECT_EQ(ticks.size(), 1U);
}

}  // namespace
