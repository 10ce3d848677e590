/*
 * Starts the toolkit, builds both windows once and runs the tests against that shared instance,
 * reached through a global pointer that main sets before the run and clears after it. Whatever
 * shows, hides or builds a window here then calls settle, so that the state read next is what GTK
 * and the X server have caught up with.
 */
#include "gtk_program.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "icon/icon.h"
#include "system/user_environment.h"

namespace gtk_program {

Program* program = nullptr;

Program::Program()
    : backend(chronetta::windowIconProperty()), application(backend, "/usr/bin/chronetta") {
  services.platform.marker = "/";  // any existing path stands for the marker
  windows = std::make_unique<app::InterviewWindows>(application, services);
  form1 = &windows->first();
  form2 = &windows->second();
  settle();
  form2VisibleAtStartUp = gtk_widget_get_visible(windowOf(*form2));
  form2MappedAtStartUp = gtk_widget_get_mapped(windowOf(*form2));
}

ShownForTheTest::ShownForTheTest(ui::Form& form) : form_(form), wasVisible_(form.visible()) {
  form_.show();
  settle();
}

// A form that was already visible stays shown, so scopes on the same form can nest.
ShownForTheTest::~ShownForTheTest() {
  if (!wasVisible_) form_.hide();
  settle();
}

Program::~Program() = default;

void settle() {
  // The round trip makes the server handle the requests sent so far, so the events they cause can
  // be seen by the loop below.
  gdk_display_sync(gdk_display_get_default());
  // Bounded: another client on the same display may keep events coming.
  const gint64 end = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
  while (gtk_events_pending() && g_get_monotonic_time() < end) gtk_main_iteration();
}

GtkWidget* widgetOf(const ui::Form& form, const std::string& name) {
  return port::GtkFormPeer::of(form).widgetOf(name);
}

GtkWidget* windowOf(const ui::Form& form) {
  return port::GtkFormPeer::of(form).window();
}

Origin originOf(const ui::Form& form) {
  // Stays at -1, -1 while the window has no GdkWindow, that is before it is realized.
  Origin at{-1, -1};
  GdkWindow* window = gtk_widget_get_window(windowOf(form));
  if (window != nullptr) gdk_window_get_origin(window, &at.x, &at.y);
  return at;
}

}  // namespace gtk_program

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing runs no test body, so it works without a display and with the pointer still null.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // As the program starts the toolkit: the accessibility bridge only where a
  // session bus answers.
  if (!port::initialise(argc, argv, sys::setForThisProgram)) {
    std::fprintf(stderr, "gtk_layout_test: needs an X display (DISPLAY)\n");
    return 1;
  }
  gtk_program::Program built;
  gtk_program::program = &built;
  const int status = RUN_ALL_TESTS();
  gtk_program::program = nullptr;
  return status;
}
