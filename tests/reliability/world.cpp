#include "world.h"

#include <algorithm>
#include <array>
#include <vector>

#include "clock/interview_clock.h"
#include "ui/form.h"

namespace reliability {

namespace {

using interview::kDurationPrefix;
using interview::kEndPrefix;
using interview::kStartPrefix;

// Collects what is wrong; the happy path allocates nothing.
class Problems {
 public:
  void need(bool ok, const char* what) {
    if (ok) return;
    text_ += what;
    text_ += '\n';
  }
  std::string text() const { return text_; }

 private:
  std::string text_;
};

std::string line(const char* prefix, const std::string& time) {
  return prefix + time;
}

bool isBare(const ui::Label& label, const char* prefix) {
  return label.caption() == prefix;
}

void checkForm1(const World& w, Problems& p) {
  const TForm1& f = *w.form1;
  const std::array<ui::Button*, 4> next{f.Button3, f.Button4, f.Button5, f.Button6};
  const std::array<ui::Timer*, 4> timers{f.Timer1, f.Timer2, f.Timer3, f.Timer4};
  const std::array<ui::ProgressBar*, 4> bars{f.ProgressBar1, f.ProgressBar2, f.ProgressBar3,
                                             f.ProgressBar4};
  const auto nextOn = std::count_if(next.begin(), next.end(), [](auto* b) { return b->enabled(); });
  const auto timersOn =
      std::count_if(timers.begin(), timers.end(), [](auto* t) { return t->enabled(); });
  const bool barsEmpty =
      std::all_of(bars.begin(), bars.end(), [](auto* b) { return b->position() == 0; });
  const bool startLine = f.Label20->caption() == line(kStartPrefix, TimeStart1);
  const bool othersBare = isBare(*f.Label21, kEndPrefix) && isBare(*f.Label23, kDurationPrefix);
  const bool allBare = isBare(*f.Label20, kStartPrefix) && othersBare;

  if (f.Button1->enabled()) {
    // Idle, Stopped, or reset while hidden.
    p.need(!f.Button2->enabled() && nextOn == 0 && timersOn == 0 && barsEmpty,
           "Form1: Старт is on but the window is not at rest");
    const bool stopped = startLine && f.Label21->caption() == line(kEndPrefix, TimeStop1) &&
                         f.Label23->caption() ==
                             line(kDurationPrefix, interview::durationText(TimeStart1, TimeStop1));
    p.need(allBare || (stopped && f.visible()), "Form1: result lines fit no resting state");
    return;
  }
  p.need(f.Button2->enabled(), "Form1: neither Старт nor Стоп is on");
  p.need(startLine && othersBare, "Form1: result lines of a running interview are wrong");
  if (!f.visible()) {
    p.need(nextOn == 0 && timersOn == 0, "Form1: handed over but a stage is still live");
    return;
  }
  p.need(nextOn == 1, "Form1: a running interview needs exactly one Далее");
  for (std::size_t s = 0; s < 4; ++s) {
    if (!next[s]->enabled()) continue;
    const bool runs = timers[s]->enabled() && bars[s]->position() < 100 && timersOn == 1;
    const bool full = timersOn == 0 && bars[s]->position() == 100;
    p.need(runs || full, "Form1: the stage of the enabled Далее neither counts nor is full");
    for (std::size_t later = s + 1; later < 4; ++later) {
      p.need(bars[later]->position() == 0, "Form1: a later stage's bar is not empty");
    }
  }
}

void checkForm2(const World& w, Problems& p) {
  const TForm2& f = *w.form2;
  const std::array<ui::Timer*, 3> timers{f.Timer1, f.Timer2, f.Timer3};
  const std::array<ui::ProgressBar*, 3> bars{f.ProgressBar1, f.ProgressBar2, f.ProgressBar3};
  const auto timersOn =
      std::count_if(timers.begin(), timers.end(), [](auto* t) { return t->enabled(); });
  const bool barsEmpty =
      std::all_of(bars.begin(), bars.end(), [](auto* b) { return b->position() == 0; });
  const bool startLine = f.Label20->caption() == line(kStartPrefix, TimeStart2);
  const bool othersBare = isBare(*f.Label21, kEndPrefix) && isBare(*f.Label23, kDurationPrefix);
  const bool b1 = f.Button1->enabled(), b2 = f.Button2->enabled(), b3 = f.Button3->enabled();
  const bool b4 = f.Button4->enabled(), b5 = f.Button5->enabled();

  if (!f.visible()) {
    p.need(!b2 && !b4 && !b5 && timersOn == 0 && barsEmpty && b1 != b3,
           "Form2: hidden but not in a hidden state");
    p.need((startLine || isBare(*f.Label20, kStartPrefix)) && othersBare,
           "Form2: hidden with result lines shown");
    return;
  }
  if (b3) {  // Ready
    p.need(!b1 && !b2 && !b4 && !b5 && timersOn == 0 && barsEmpty && startLine && othersBare,
           "Form2: Старт is on but the window is not Ready");
    return;
  }
  if (b1) {  // Ended
    const bool ended = f.Label21->caption() == line(kEndPrefix, TimeStop2) &&
                       f.Label23->caption() ==
                           line(kDurationPrefix, interview::durationText(TimeStart2, TimeStop2));
    p.need(!b2 && !b4 && !b5 && timersOn == 0 && barsEmpty && startLine && ended,
           "Form2: Заново is on but the window has not Ended");
    return;
  }
  p.need(b2 && startLine && othersBare, "Form2: a running part 3 needs Стоп and the start line");
  p.need(timersOn <= 1 && !(b4 && b5), "Form2: more than one stage is live");
  const auto stage = b4 ? 0U : b5 ? 1U : 2U;  // the Далее that is on tells the stage
  const bool runs = timers[stage]->enabled() && bars[stage]->position() < 100;
  const bool full = stage < 2 && timersOn == 0 && bars[stage]->position() == 100;
  p.need(runs || full, "Form2: the current stage neither counts nor is full");
  for (auto later = stage + 1; later < 3; ++later) {
    p.need(bars[later]->position() == 0, "Form2: a later stage's bar is not empty");
  }
}

}  // namespace

World::World() = default;

bool World::nextTick() {
  const auto due = backend.nextDue();
  if (due < 0) return false;
  backend.advance(due - backend.now());
  return true;
}

void World::runUntilStopped(const ui::Timer& timer, int limit) {
  for (int i = 0; i < limit && timer.enabled(); ++i) {
    if (!nextTick()) return;
  }
}

std::string picture(const World& world) {
  std::string out;
  for (const ui::Form* form : {static_cast<const ui::Form*>(world.form1.get()),
                               static_cast<const ui::Form*>(world.form2.get())}) {
    const std::string name = form->name() + ".";
    out += name + "shown " + std::to_string(form->visible()) + "\n";
    for (const auto& control : form->controls()) {
      out += name + control->name() + " ";
      if (auto* label = dynamic_cast<const ui::Label*>(control.get())) out += label->caption();
      if (auto* button = dynamic_cast<const ui::Button*>(control.get())) {
        out += std::to_string(button->enabled());
      }
      if (auto* bar = dynamic_cast<const ui::ProgressBar*>(control.get())) {
        out += std::to_string(bar->position());
      }
      out += "\n";
    }
    for (const auto& timer : form->timers()) {
      out += name + timer->name() + " enabled " + std::to_string(timer->enabled()) + " scheduled " +
             std::to_string(world.backend.isScheduled(*timer)) + "\n";
    }
  }
  out += "TimeStart1 " + TimeStart1 + "\nTimeStop1 " + TimeStop1 + "\nTimeStart2 " + TimeStart2 +
         "\nTimeStop2 " + TimeStop2 + "\n";
  return out;
}

bool isTimeString(const std::string& t) {
  auto digit = [&t](std::size_t i, char max) { return t[i] >= '0' && t[i] <= max; };
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  if (!digit(0, '2') || !digit(1, '9') || !digit(3, '5') || !digit(4, '9') || !digit(6, '5') ||
      !digit(7, '9')) {
    return false;
  }
  return t[0] < '2' || t[1] <= '3';
}

bool isResultLine(const std::string& text, const char* prefix) {
  const std::string p = prefix;
  if (text.compare(0, p.size(), p) != 0) return false;
  return text.size() == p.size() || isTimeString(text.substr(p.size()));
}

std::string stateTableViolation(const World& w) {
  Problems p;
  const TForm1& f1 = *w.form1;
  const TForm2& f2 = *w.form2;
  p.need(f1.visible() != f2.visible(), "exactly one window must be shown");

  const std::vector<const ui::Timer*> all{f1.Timer1, f1.Timer2, f1.Timer3, f1.Timer4,
                                          f2.Timer1, f2.Timer2, f2.Timer3};
  int enabled = 0;
  for (const ui::Timer* t : all) {
    enabled += t->enabled() ? 1 : 0;
    p.need(t->enabled() == w.backend.isScheduled(*t), "a timer is enabled without ticking");
  }
  p.need(enabled <= 1, "more than one stage timer is enabled");
  p.need(w.backend.scheduledTimers() == enabled, "a schedule outlives its timer");

  for (const ui::Form* f : {static_cast<const ui::Form*>(&f1), static_cast<const ui::Form*>(&f2)}) {
    auto label = [f](const char* name) {
      return static_cast<const ui::Label*>(f->findControl(name))->caption();
    };
    p.need(isResultLine(label("Label20"), kStartPrefix) &&
               isResultLine(label("Label21"), kEndPrefix) &&
               isResultLine(label("Label23"), kDurationPrefix),
           "a result line is not a prefix with an optional time string");
  }
  p.need(TimeStart2.empty() || TimeStart2 == TimeStart1, "TimeStart2 differs from TimeStart1");

  checkForm1(w, p);
  checkForm2(w, p);
  // The windows agree: part 3 runs only while the first is handed over, and
  // its end leaves the first reset.
  if (f2.visible()) {
    const bool ended = f2.Button1->enabled();
    p.need(ended ? f1.Button1->enabled() : (!f1.Button1->enabled() && f1.Button2->enabled()),
           "the first window does not match the second's part of the interview");
  }
  return p.text();
}

bool backToStart(World& w) {
  TForm1& f1 = *w.form1;
  TForm2& f2 = *w.form2;
  // Ends a running interview, leaves the result, or moves on; as a last
  // resort waits for a counting stage, whose full bar enables its Далее.
  const std::vector<ui::Button*> preference1{f1.Button2, f1.Button3, f1.Button4, f1.Button5,
                                             f1.Button6};
  const std::vector<ui::Button*> preference2{f2.Button2, f2.Button1, f2.Button3, f2.Button4,
                                             f2.Button5};
  for (int moves = 0; moves < 1000; ++moves) {
    if (f1.visible() && f1.Button1->enabled()) return true;
    const auto& preference = f1.visible() ? preference1 : preference2;
    if (!f1.visible() && !f2.visible()) return false;
    const auto usable = std::find_if(preference.begin(), preference.end(),
                                     [](ui::Button* b) { return b->enabled(); });
    if (usable != preference.end()) {
      (*usable)->click();
    } else if (!w.nextTick()) {
      return false;
    }
  }
  return false;
}

bool stuck(const World& w) {
  const ui::Form& shown = w.form1->visible() ? static_cast<const ui::Form&>(*w.form1)
                                             : static_cast<const ui::Form&>(*w.form2);
  for (const ui::Button* b : shown.tabChain()) {
    if (b->enabled()) return false;
  }
  return w.backend.scheduledTimers() == 0;
}

std::string pictureDiff(const std::string& expected, const std::string& actual) {
  std::string out;
  std::size_t e = 0, a = 0;
  while (e < expected.size() || a < actual.size()) {
    const std::size_t eEnd = std::min(expected.find('\n', e), expected.size());
    const std::size_t aEnd = std::min(actual.find('\n', a), actual.size());
    const std::string el = expected.substr(e, eEnd - e), al = actual.substr(a, aEnd - a);
    if (el != al) out += "expected '" + el + "', got '" + al + "'\n";
    e = eEnd + 1;
    a = aEnd + 1;
  }
  return out;
}

std::string wholeInterviewFails(World& w) {
  TForm1& f1 = *w.form1;
  TForm2& f2 = *w.form2;
  w.backend.clearBoxes();
  w.setWallClock(testing_support::at(11, 0, 0));
  w.handOver();
  if (!f2.visible()) return "the hand-over did not show the second window";
  f2.Button3->click();
  f2.Button4->click();
  f2.Button5->click();
  w.runUntilStopped(*f2.Timer3, 200);
  const std::string expected = line(kStartPrefix, "11:00:00") + "|" + line(kEndPrefix, "11:03:00") +
                               "|" + line(kDurationPrefix, "00:03:00");
  const std::string shown =
      f2.Label20->caption() + "|" + f2.Label21->caption() + "|" + f2.Label23->caption();
  if (shown != expected) return "result lines: " + shown;
  if (w.boxTexts() != std::vector<std::string>{interview::kEndMessage}) return "no end message";
  f2.Button1->click();  // Заново
  if (!f1.visible() || !f1.Button1->enabled()) return "Заново did not bring back the first window";
  return "";
}

}  // namespace reliability
