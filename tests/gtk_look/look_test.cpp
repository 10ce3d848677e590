// Both windows under a light theme of the tests' own whose look the forms
// keep (pale/), when fitting "Далее" into its button hands the forms over to
// the design's look: every window takes it, the one shown and the one still
// hidden, before and after the hand-over, and "Далее" keeps its least ink.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "icon/icon.h"
#include "system/services.h"
#include "system/user_environment.h"
#include "toolkit/toolkit_probe.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/gtk_common/theme.h"
#include "ui/theme_rule.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace {

// The window colour of each toolkit's own look, the design's, and the pale
// theme's.
constexpr const char* kDesignWindow = toolkit_probe::kGtk3 ? "#f6f5f4" : "#dcdad5";
constexpr const char* kPaleWindow = "#ffffff";

std::string background(const ui::Form& form) {
  const ui::Rgb rgb = toolkit_probe::windowBackground(port::GtkFormPeer::of(form).window());
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

void settle() {
  gdk_display_sync(gdk_display_get_default());
  const gint64 end = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (gtk_events_pending() && g_get_monotonic_time() < end) gtk_main_iteration();
}

// Ink of every "Далее" caption of the form, from its highest pixel to its
// lowest, as GTK lays it out to draw it.
std::vector<int> nextInk(const ui::Form& form) {
  std::vector<int> inks;
  for (const auto& control : form.controls()) {
    const auto* button = dynamic_cast<const ui::Button*>(control.get());
    if (button == nullptr || button->caption() != "Далее") continue;
    GtkWidget* widget = port::GtkFormPeer::of(form).widgetOf(button->name());
    PangoRectangle ink;
    pango_layout_get_pixel_extents(
        gtk_label_get_layout(GTK_LABEL(gtk_bin_get_child(GTK_BIN(widget)))), &ink, nullptr);
    inks.push_back(ink.height);
  }
  return inks;
}

// The program as start-up leaves it: the first window shown, the second
// built hidden.
struct Program {
  Program() : backend(chronetta::windowIconProperty()), application(backend, "/usr/bin/chronetta") {
    services.platform.marker = "/";
    windows = std::make_unique<app::InterviewWindows>(application, services);
    settle();
  }
  port::GtkBackend backend;
  ui::Application application;
  sys::Services services;
  std::unique_ptr<app::InterviewWindows> windows;
};

TEST(LateDesignLook, EveryWindowTakesItAndNextKeepsItsInk) {
  Program program;
  ui::Form& first = program.windows->first();
  ui::Form& second = program.windows->second();
  ASSERT_TRUE(first.visible());
  ASSERT_FALSE(second.visible());
  ASSERT_EQ(background(first), kPaleWindow) << "the forms keep the pale theme's look at start-up";

  // What fitting does when "Далее" would keep less than the least ink.
  ASSERT_TRUE(ui::gtk_common::recheckWithCaptionInk(ui::kLeastCaptionInk - 1));
  settle();
  EXPECT_EQ(background(first), kDesignWindow) << "before the hand-over";
  EXPECT_EQ(background(second), kDesignWindow) << "the hidden window, before the hand-over";
  // Asked again, the rule has nothing more to change.
  EXPECT_FALSE(ui::gtk_common::recheckWithCaptionInk(ui::kLeastCaptionInk - 1));

  second.show();  // the hand-over
  settle();
  for (const ui::Form* form : {&first, &second}) {
    EXPECT_EQ(background(*form), kDesignWindow) << form->caption() << ", after the hand-over";
    for (const int ink : nextInk(*form))
      EXPECT_GE(ink, ui::kLeastCaptionInk) << form->caption() << ": \"Далее\"";
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // The pale theme, wherever each toolkit looks for the desktop's.
  g_setenv("GTK2_RC_FILES", PALE_THEME "/gtk-2.0/gtkrc", TRUE);
  g_setenv("XDG_DATA_HOME", PALE_THEME "/share", TRUE);
  g_setenv("XDG_CONFIG_HOME", PALE_THEME "/config", TRUE);
  if (!port::initialise(argc, argv, sys::setForThisProgram)) {
    std::fprintf(stderr, "gtk_look_test: needs an X display (DISPLAY)\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
