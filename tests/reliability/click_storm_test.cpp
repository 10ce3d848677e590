// The click storm of the real program, on the headless backend where every
// label can be read: random clicks anywhere in the shown window (enabled or
// disabled buttons, labels, the footer, empty space), "key presses" that
// click a random button of the focus chain, boxes closed after a random
// while, the wall clock jumping now and then (midnight included). After
// every event each result line must be well formed and at most one stage
// may count.
#include <iostream>
#include <random>

#include "world.h"

namespace {

using reliability::isResultLine;
using reliability::World;

// The control under a point of the window, if it takes clicks.
ui::Control* controlAt(const ui::Form& form, int x, int y) {
  for (const auto& control : form.controls()) {
    const ui::Rect& r = control->rect();
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) {
      return control.get();
    }
  }
  return nullptr;
}

std::string brokenInvariant(const World& w) {
  if (w.form1->visible() == w.form2->visible()) return "not exactly one window shown";
  int counting = 0;
  for (const ui::Form* f :
       {static_cast<const ui::Form*>(w.form1), static_cast<const ui::Form*>(w.form2)}) {
    for (const auto& t : f->timers()) counting += t->enabled() ? 1 : 0;
    auto caption = [f](const char* name) {
      return static_cast<const ui::Label*>(f->findControl(name))->caption();
    };
    if (!isResultLine(caption("Label20"), interview::kStartPrefix) ||
        !isResultLine(caption("Label21"), interview::kEndPrefix) ||
        !isResultLine(caption("Label23"), interview::kDurationPrefix)) {
      return f->name() + ": a result line is malformed";
    }
  }
  if (counting > 1) return "more than one stage counts";
  if (w.backend.scheduledTimers() != counting) return "a timer ticks while disabled";
  if (!w.reports.str().empty()) return "an error escaped a handler: " + w.reports.str();
  return "";
}

TEST(ClickStorm, ResultLinesStayWellFormedAndOneStageCountsAtMost) {
  World w;
  std::mt19937 random(7);
  auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  w.services.browsers.chromium.path = "/";  // a browser is installed
  std::string broken;
  long boxes = 0, onSecondWindow = 0;
  w.backend.onBox = [&](const auto&) {
    ++boxes;
    w.advance(between(0, 3000));  // ticks go on behind the box
    if (broken.empty()) broken = brokenInvariant(w);
    return ui::BoxAnswer::Ok;
  };
  ASSERT_TRUE(w.startUp());
  w.setWallClock(testing_support::at(23, 58, 0));

  long clicks = 0;
  for (int event = 0; event < 200000 && broken.empty(); ++event) {
    ui::Form& shown = w.form1->visible() ? static_cast<ui::Form&>(*w.form1) : *w.form2;
    onSecondWindow += w.form2->visible() ? 1 : 0;
    const int roll = between(0, 99);
    if (roll < 60) {
      ui::Control* hit = controlAt(shown, between(0, 799), between(0, 599));
      if (auto* button = dynamic_cast<ui::Button*>(hit)) button->click();
      if (auto* label = dynamic_cast<ui::Label*>(hit)) label->click();
      ++clicks;
    } else if (roll < 75) {
      const auto chain = shown.tabChain();
      chain[static_cast<std::size_t>(between(0, static_cast<int>(chain.size()) - 1))]->click();
      ++clicks;
    } else if (roll < 99) {
      w.advance(between(0, 4000));
    } else {
      w.setWallClock(testing_support::at(between(0, 23), between(0, 59), between(0, 59)));
    }
    if (broken.empty()) broken = brokenInvariant(w);
  }
  EXPECT_EQ(broken, "");
  EXPECT_GT(clicks, 100000);
  // The storm went through whole interviews in both windows.
  EXPECT_GT(boxes, 100);
  EXPECT_GT(onSecondWindow, 10000);
  std::cout << clicks << " clicks, " << boxes << " boxes, " << onSecondWindow
            << " events on the second window\n";
}

}  // namespace
