/*
 * Drives both windows of the program on the virtual clock and judges the state they are in. Time
 * moves from one due timer to the next, so no test waits for real. The state of the windows,
 * timers and recorded times is flattened to text, one line per item, so that two moments can be
 * compared line by line. After a fault, backToStart must succeed before wholeInterviewFails is
 * called, since that one begins with a new interview.
 */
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

std::string line(const char* prefix, const std::string& time) {
  return prefix + time;
}

}  // namespace

// Moves the clock exactly to the earliest due time, so no later timer is skipped over. A negative
// due time means nothing is scheduled, and the clock then stays put.
bool World::nextTick() {
  const auto due = backend.nextDue();
  if (due < 0) return false;
  backend.advance(due - backend.now());
  return true;
}

// The limit counts ticks of whichever timer is due, not just of the one watched. It can also
// return with the timer still enabled, when the limit is reached or nothing is scheduled.
void World::runUntilStopped(const ui::Timer& timer, int limit) {
  for (int i = 0; i < limit && timer.enabled(); ++i) {
    if (!nextTick()) return;
  }
}

std::string picture(const World& world) {
  std::string out;
  for (const ui::Form* form :
       {static_cast<const ui::Form*>(world.form1), static_cast<const ui::Form*>(world.form2)}) {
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
    // Enabled and scheduled are written separately because they can differ: a timer whose start
    // failed stays enabled but never ticks.
    for (const auto& timer : form->timers()) {
      out += name + timer->name() + " enabled " + std::to_string(timer->enabled()) + " scheduled " +
             std::to_string(world.backend.isScheduled(*timer)) + "\n";
    }
  }
  // These four times are globals rather than members of the world, so they show the latest values
  // written by any world.
  out += "TimeStart1 " + TimeStart1 + "\nTimeStop1 " + TimeStop1 + "\nTimeStart2 " + TimeStart2 +
         "\nTimeStop2 " + TimeStop2 + "\n";
  return out;
}

bool isTimeString(const std::string& t) {
  auto digit = [&t](std::size_t i, char max) { return t[i] >= '0' && t[i] <= max; };
  // The length is tested first, so the indexing here and below stays in range.
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
  if (!digit(0, '2') || !digit(1, '9') || !digit(3, '5') || !digit(4, '9') || !digit(6, '5') ||
      !digit(7, '9')) {
    return false;
  }
  // The digit checks alone would let 24 to 29 through as hours. "23:59:59" passes here, while
  // "24:00:00" fails because its second digit exceeds 3.
  return t[0] < '2' || t[1] <= '3';
}

bool isResultLine(const std::string& text, const char* prefix) {
  const std::string p = prefix;
  if (text.compare(0, p.size(), p) != 0) return false;
  // A bare prefix counts as valid: it is a result line with no time filled in.
  return text.size() == p.size() || isTimeString(text.substr(p.size()));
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
  // Each round looks at the windows afresh, since a click may have switched them. The bound ends a
  // run that keeps clicking or ticking without reaching the start.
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
  // A scheduled timer still offers a way on, because its full bar can enable a button.
  return w.backend.scheduledTimers() == 0;
}

// Lines are paired by position, not by name, so both pictures must list the same items in the same
// order. An empty result means no pair differed.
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
  // Boxes from an earlier fault must go, because the check at the end accepts the end message and
  // nothing else.
  w.backend.clearBoxes();
  w.setWallClock(testing_support::at(11, 0, 0));
  w.handOver();
  if (!f2.visible()) return "the hand-over did not show the second window";
  f2.Button3->click();
  f2.Button4->click();
  f2.Button5->click();
  // The last stage ends by itself after 100 ticks, so 200 leaves room and still stops a timer that
  // never finishes.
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
