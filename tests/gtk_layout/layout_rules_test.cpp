// Rules that both windows' layouts keep, checked on the controls as their
// description tables place them (the widgets sit exactly there, see
// gtk_layout_test.cpp). The numbers are the tables' alone; these are what a
// slip in one of them would break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/interview_clock.h"
#include "gtk_program.h"
#include "windows/site_config.h"

namespace {

using gtk_program::Described;
using gtk_program::described;
using gtk_program::program;
using Kind = Described::Kind;

const ui::Form& formOf(int number) {
  // The windows are of different classes; casting one to the base gives the conditional a common
  // type. Numbers other than 1 mean the second window.
  return number == 1 ? static_cast<const ui::Form&>(*program->form1) : *program->form2;
}

// The rows keep the order of the description table, which the tests below rely on when they pair
// bars with buttons by index.
std::vector<Described> ofKind(const ui::Form& form, Kind kind) {
  std::vector<Described> found;
  for (const Described& row : described(form)) {
    if (row.kind == kind) found.push_back(row);
  }
  return found;
}

std::vector<Described> buttonsCaptioned(const ui::Form& form, const std::string& caption) {
  std::vector<Described> found;
  for (const Described& row : ofKind(form, Kind::Button)) {
    // The whole caption must match, and the table's order is kept here too.
    if (row.caption == caption) found.push_back(row);
  }
  return found;
}

bool overlap(const ui::Rect& a, const ui::Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
  // from 0 to 10 and b starting at 10, 10 < 10 is false.
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

class Rules : public ::testing::TestWithParam<int> {};

TEST_P(Rules, EveryControlLiesInsideTheWindowAndNoTwoOverlap) {
  const ui::Form& form = formOf(GetParam());
  const std::vector<Described> rows = described(form);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Described& row = rows[i];
    SCOPED_TRACE(row.name());
    EXPECT_GE(row.rect().left, 0);
    EXPECT_GE(row.rect().top, 0);
    // A control may reach the edge exactly, hence less or equal.
    EXPECT_LE(row.right(), form.clientWidth());
    EXPECT_LE(row.bottom(), form.clientHeight());
    // Starting at i + 1 compares each pair once and no row with itself.
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      EXPECT_FALSE(overlap(row.rect(), rows[j].rect())) << "overlaps " << rows[j].name();
    }
  }
}

TEST_P(Rules, EveryNextSitsRightOfItsBarAtTheBarsTopAndHeight) {
  const ui::Form& form = formOf(GetParam());
  const std::vector<Described> bars = ofKind(form, Kind::Bar);
  const std::vector<Described> nexts = buttonsCaptioned(form, "Далее");
  const std::vector<Described> stop = buttonsCaptioned(form, "Стоп");
  // Asserted, not just expected, because stop[0] is read in the loop below.
  ASSERT_EQ(stop.size(), 1U);
  // Each bar but the last of the second window, the conversation that
  // "Стоп" ends, has its "Далее", in the same order.
  ASSERT_EQ(nexts.size(), GetParam() == 1 ? bars.size() : bars.size() - 1);
  // Runs over the buttons, not the bars: with three bars and two buttons, the third bar is left
  // unpaired and bars[i] stays in range.
  for (std::size_t i = 0; i < nexts.size(); ++i) {
    SCOPED_TRACE(nexts[i].name());
    EXPECT_EQ(nexts[i].rect().top, bars[i].rect().top);
    EXPECT_EQ(nexts[i].rect().height, bars[i].rect().height);
    EXPECT_GT(nexts[i].rect().left, bars[i].right());
    // The right ends of the buttons line up.
    EXPECT_EQ(nexts[i].right(), stop[0].right());
  }
}

TEST_P(Rules, EveryBarHasItsHeadingRightAboveAndItsScaleBelow) {
  const ui::Form& form = formOf(GetParam());
  const std::vector<Described> labels = ofKind(form, Kind::Label);
  for (const Described& bar : ofKind(form, Kind::Bar)) {
    SCOPED_TRACE(bar.name());
    int headings = 0;
    std::vector<Described> marks;
    for (const Described& label : labels) {
      // A heading shares the bar's left edge and ends one pixel above it: for a bar at top 100, a
      // label whose bottom is 99.
      if (label.rect().left == bar.rect().left && label.bottom() == bar.rect().top - 1) ++headings;
      // Marks are found by their top alone, four pixels under the bar: a bar ending at 120 takes
      // every label that starts at 124. They stay in table order, so front and back are the outer
      // marks only if the table lists them from left to right, which the loop further down checks.
      if (label.rect().top == bar.bottom() + 4) marks.push_back(label);
    }
    EXPECT_EQ(headings, 1);
    // The marks run from the bar's left end, "00:00", to its right end, left
    // to right.
    ASSERT_GE(marks.size(), 3U);
    EXPECT_EQ(marks.front().rect().left, bar.rect().left);
    EXPECT_EQ(marks.front().caption, "00:00");
    EXPECT_LE(marks.back().right(), bar.right());
    // The last mark may stop up to four pixels short: for a bar ending at 400, anything from 396
    // to 400 passes.
    EXPECT_GE(marks.back().right(), bar.right() - 4);
    // Begins at the second mark, as each is compared with the one before it. A mark after one
    // ending at 50 must start at 51 or later.
    for (std::size_t i = 1; i < marks.size(); ++i) {
      EXPECT_GT(marks[i].rect().left, marks[i - 1].right()) << marks[i].name();
    }
  }
}

TEST_P(Rules, StartAndStopSitSideBySideWithAgainUnderBoth) {
  const ui::Form& form = formOf(GetParam());
  const std::vector<Described> start = buttonsCaptioned(form, "Старт");
  const std::vector<Described> stop = buttonsCaptioned(form, "Стоп");
  ASSERT_EQ(start.size(), 1U);
  ASSERT_EQ(stop.size(), 1U);
  EXPECT_EQ(start[0].rect().top, stop[0].rect().top);
  EXPECT_EQ(start[0].rect().width, stop[0].rect().width);
  EXPECT_EQ(start[0].rect().height, stop[0].rect().height);
  // Two pixels lie between them: a start button ending at 100 puts the stop button at 102.
  EXPECT_EQ(stop[0].rect().left, start[0].right() + 2);
  const std::vector<Described> again = buttonsCaptioned(form, "Заново");
  // The first window has no such button, so the loop below does nothing there.
  ASSERT_EQ(again.size(), GetParam() == 1 ? 0U : 1U);
  for (const Described& button : again) {
    EXPECT_EQ(button.rect().left, start[0].rect().left);
    EXPECT_EQ(button.right(), stop[0].right());
    EXPECT_GT(button.rect().top, start[0].bottom());
  }
}

TEST_P(Rules, TheFooterIsTheOneLinkAndLeadsToTheSite) {
  const ui::Form& form = formOf(GetParam());
  int links = 0;
  for (const Described& row : ofKind(form, Kind::Label)) {
    SCOPED_TRACE(row.name());
    // A cast to a reference throws when the control is of another class, so a wrong row fails the
    // test instead of giving a null pointer to read through.
    const auto& label = dynamic_cast<const ui::Label&>(*row.control);
    // Checked for plain labels too: an address on a label not marked clickable fails here.
    EXPECT_EQ(label.linkAddress(), row.clickable ? windows::kSiteAddress : "");
    if (!row.clickable) continue;
    ++links;
    EXPECT_EQ(row.caption, windows::kSiteCaption);
  }
  // Without this count, a window with no clickable label would pass the loop unnoticed.
  EXPECT_EQ(links, 1);
}

TEST_P(Rules, BarsCountAHundredStepsAndEachHasATimerThatWaitsForStart) {
  const ui::Form& form = formOf(GetParam());
  const std::vector<Described> bars = ofKind(form, Kind::Bar);
  for (const Described& row : bars) {
    SCOPED_TRACE(row.name());
    const auto& bar = dynamic_cast<const ui::ProgressBar&>(*row.control);
    EXPECT_EQ(bar.min(), 0);
    EXPECT_EQ(bar.max(), 100);
    EXPECT_EQ(bar.step(), 1);
  }
  // Compares the numbers alone; which timer drives which bar is not checked here.
  EXPECT_EQ(form.timers().size(), bars.size());
  for (const auto& timer : form.timers()) {
    EXPECT_GT(timer->interval(), 0U) << timer->name();
    // The windows are shared by the tests of this executable, so this also needs every test that
    // ran before it to leave the timers stopped.
    EXPECT_FALSE(timer->enabled()) << timer->name();
  }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, Rules, ::testing::Values(1, 2),
                         [](const auto& row) { return "Form" + std::to_string(row.param); });

// The result lines and the footer stand alike in both windows.
TEST(BothWindows, ShareTheResultLinesAndTheFooter) {
  // Counts the rows compared, so that a caption that no longer matches cannot silently drop its
  // row from the test.
  int shared = 0;
  for (const Described& first : described(*program->form1)) {
    const std::string& caption = first.caption;
    // Equality with the bare prefix finds a result line only while no value follows it in the
    // caption.
    const bool resultLine = caption == interview::kStartPrefix ||
                            caption == interview::kEndPrefix ||
                            caption == interview::kDurationPrefix;
    if (!resultLine && !first.clickable) continue;
    SCOPED_TRACE(first.name());
    ++shared;
    // Looked up by the first window's name for the control, so the two windows must agree on names
    // as well as on places and fonts.
    const ui::Control* second = program->form2->findControl(first.name());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rect().left, first.rect().left);
    EXPECT_EQ(second->rect().top, first.rect().top);
    EXPECT_EQ(second->rect().width, first.rect().width);
    EXPECT_EQ(second->rect().height, first.rect().height);
    EXPECT_EQ(second->font().face, first.font().face);
    EXPECT_EQ(second->font().pixels, first.font().pixels);
    EXPECT_EQ(second->font().color, first.font().color);
  }
  // Three result lines and the footer.
  EXPECT_EQ(shared, 4);
}

}  // namespace
