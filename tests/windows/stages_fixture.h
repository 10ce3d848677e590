#pragma once

// The seven stages of an interview by their place in it (0 to 6), and a way
// to get to each of them.

#include <string>

#include "support/interview_fixture.h"

namespace windows_test {

struct StageControls {
  ui::ProgressBar* bar;
  ui::Timer* timer;
  ui::Button* next;  // nullptr for the conversation, which has none
  ui::Button* stop;  // "Стоп" of the stage's window
  unsigned interval;
};

class StagesFixture : public testing_support::InterviewFixture {
 public:
  // For tables of cases that drive the windows from outside the fixture.
  TForm1& first() const { return *form1; }
  TForm2& second() const { return *form2; }
  void wait(std::int64_t ms) { advance(ms); }

  StageControls stage(int index) const {
    TForm1& f1 = *form1;
    TForm2& f2 = *form2;
    switch (index) {
      case 0:
        return {f1.ProgressBar1, f1.Timer1, f1.Button3, f1.Button2, 1200};
      case 1:
        return {f1.ProgressBar2, f1.Timer2, f1.Button4, f1.Button2, 1200};
      case 2:
        return {f1.ProgressBar3, f1.Timer3, f1.Button5, f1.Button2, 1200};
      case 3:
        return {f1.ProgressBar4, f1.Timer4, f1.Button6, f1.Button2, 1800};
      case 4:
        return {f2.ProgressBar1, f2.Timer1, f2.Button4, f2.Button2, 600};
      case 5:
        return {f2.ProgressBar2, f2.Timer2, f2.Button5, f2.Button2, 1800};
      default:
        return {f2.ProgressBar3, f2.Timer3, nullptr, f2.Button2, 1800};
    }
  }

  // From the first window's "Старт" on, spends `ms` in every stage before
  // the one given, then presses its "Далее" (and the second window's
  // "Старт" after the hand-over).
  void reachStage(int index, std::int64_t ms = 0) {
    form1->Button1->click();
    for (int i = 0; i < index; ++i) {
      advance(ms);
      stage(i).next->click();
      if (i == 3) form2->Button3->click();
    }
  }

  // Every bar of both windows, the first window's first.
  std::vector<int> allBars() const {
    return {form1->ProgressBar1->position(), form1->ProgressBar2->position(),
            form1->ProgressBar3->position(), form1->ProgressBar4->position(),
            form2->ProgressBar1->position(), form2->ProgressBar2->position(),
            form2->ProgressBar3->position()};
  }

  static std::string startLine(const std::string& time) { return interview::kStartPrefix + time; }
  static std::string endLine(const std::string& time) { return interview::kEndPrefix + time; }
  static std::string durationLine(const std::string& time) {
    return interview::kDurationPrefix + time;
  }
};

}  // namespace windows_test
