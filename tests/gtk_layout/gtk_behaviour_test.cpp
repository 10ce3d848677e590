// What the windows do on the toolkit on a real X display: start-up visibility,
// centring on every show, the Tab key, and widgets following their controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/interview_clock.h"
#include "gtk_program.h"

namespace {

using gtk_program::originOf;
using gtk_program::program;
using gtk_program::settle;
using gtk_program::widgetOf;
using gtk_program::windowOf;
using Origin = gtk_program::Origin;

// Comes to 560, 240 for an 800x600 window, and holds only on a 1920x1080 screen.
constexpr Origin kCentre{(1920 - 800) / 2, (1080 - 600) / 2};

// The screen size is asserted first, since every comparison with kCentre rests on it. The second
// window's state comes from values kept in `program`, because other tests here show and hide that
// window.
TEST(StartUp, ShowsTheFirstWindowCentredAndBuildsTheSecondHidden) {
  ASSERT_EQ(toolkit_probe::screenWidth(), 1920) << "a 1920x1080 screen";
  ASSERT_EQ(toolkit_probe::screenHeight(), 1080);
  EXPECT_TRUE(gtk_widget_get_mapped(windowOf(*program->form1)));
  EXPECT_EQ(originOf(*program->form1), kCentre);
  EXPECT_FALSE(program->form2VisibleAtStartUp);
  EXPECT_FALSE(program->form2MappedAtStartUp);
}

TEST(Showing, CentresTheWindowAgainAfterTheExaminerMovedIt) {
  ui::Form& form = *program->form2;
  form.show();
  settle();
  EXPECT_EQ(originOf(form), kCentre);
  gtk_window_move(GTK_WINDOW(windowOf(form)), 40, 30);
  settle();
  // Proves that the move took effect; without this the last check could pass on a window that had
  // never left the centre.
  EXPECT_EQ(originOf(form), (Origin{40, 30}));
  form.hide();
  settle();
  EXPECT_FALSE(gtk_widget_get_mapped(windowOf(form)));
  form.show();
  settle();
  EXPECT_EQ(originOf(form), kCentre);
  // The tests share one program, so the window is left hidden again.
  form.hide();
  settle();
}

// The buttons that Tab visits, starting from no focus.
std::vector<std::string> tabWalk(const ui::Form& form, int presses) {
  GtkWindow* window = GTK_WINDOW(windowOf(form));
  gtk_window_set_focus(window, nullptr);
  std::vector<std::string> visited;
  for (int i = 0; i < presses; ++i) {
    gtk_widget_child_focus(GTK_WIDGET(window), GTK_DIR_TAB_FORWARD);
    GtkWidget* focus = gtk_window_get_focus(window);
    // The dash stays when no control's widget has the focus, so a stray stop shows up in the
    // comparison instead of being dropped.
    std::string name = "-";
    for (const auto& control : form.controls()) {
      if (widgetOf(form, control->name()) == focus) name = control->name();
    }
    visited.push_back(name);
  }
  return visited;
}

TEST(Keyboard, TabVisitsTheEnabledButtonsInTabOrderThenTheLink) {
  TForm1& f1 = *program->form1;
  // Each walk makes one press more than there are stops, so its last entry shows the focus
  // wrapping round to the first.
  EXPECT_EQ(tabWalk(f1, 3), (std::vector<std::string>{"Button1", "Label22", "Button1"}));

  std::vector<ui::Button*> off = {f1.Button2, f1.Button3, f1.Button4, f1.Button5, f1.Button6};
  for (ui::Button* button : off) button->setEnabled(true);
  // The buttons have tab orders 1, 4, 6, 7, 8 and 9. The numbers between belong to the bars, which
  // Tab passes over.
  EXPECT_EQ(tabWalk(f1, 8), (std::vector<std::string>{"Button1", "Button2", "Button3", "Button4",
                                                      "Button5", "Button6", "Label22", "Button1"}));
  f1.Button1->setEnabled(false);
  f1.Button4->setEnabled(false);
  // Disabled buttons drop out and the rest keep their order, even when the first stop is one of
  // those missing.
  EXPECT_EQ(tabWalk(f1, 6), (std::vector<std::string>{"Button2", "Button3", "Button5", "Button6",
                                                      "Label22", "Button2"}));
  for (ui::Button* button : off) button->setEnabled(false);
  f1.Button1->setEnabled(true);

  TForm2& f2 = *program->form2;
  const gtk_program::ShownForTheTest shown(f2);
  std::vector<ui::Button*> all = {f2.Button1, f2.Button2, f2.Button3, f2.Button4, f2.Button5};
  for (ui::Button* button : all) button->setEnabled(true);
  // Button2 comes before Button1 here, as their tab orders are 0 and 4.
  EXPECT_EQ(tabWalk(f2, 7), (std::vector<std::string>{"Button2", "Button1", "Button3", "Button4",
                                                      "Button5", "Label22", "Button2"}));
  // Puts back the starting state, in which Button3 alone is enabled.
  for (ui::Button* button : all) button->setEnabled(button == f2.Button3);
}

TEST(Widgets, FollowTheirControls) {
  TForm1& f1 = *program->form1;
  GtkProgressBar* bar = GTK_PROGRESS_BAR(widgetOf(f1, "ProgressBar2"));
  f1.ProgressBar2->setPosition(37);
  // The position counts in hundredths of the bar, so 37 gives 0.37; the checks below cover both
  // ends of the range.
  EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(bar), 0.37);
  f1.ProgressBar2->setPosition(100);
  EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(bar), 1.0);
  f1.ProgressBar2->setPosition(0);
  EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(bar), 0.0);

  GtkWidget* next = widgetOf(f1, "Button4");
  f1.Button4->setEnabled(true);
  EXPECT_TRUE(gtk_widget_get_sensitive(next));
  f1.Button4->setEnabled(false);
  EXPECT_FALSE(gtk_widget_get_sensitive(next));

  GtkLabel* line = GTK_LABEL(widgetOf(f1, "Label21"));
  const std::string endLine = std::string(interview::kEndPrefix) + "10:05:30";
  f1.Label21->setCaption(endLine);
  EXPECT_EQ(gtk_label_get_text(line), endLine);
  // Both kinds of break must become a single \n. The pair \r\n has to count as one, or an empty
  // line would appear between a and b.
  f1.Label21->setCaption("a\r\nb\rc");
  EXPECT_STREQ(gtk_label_get_text(line), "a\nb\nc");
  f1.Label21->setCaption(interview::kEndPrefix);
  EXPECT_STREQ(gtk_label_get_text(line), interview::kEndPrefix);
}

}  // namespace
