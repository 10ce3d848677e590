#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/toolkit_probe.h"

namespace gtk_tests {

// Whether gtk_init found a display (set by main).
extern bool displayOpen;

// Skips the test without a display.
class GtkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!displayOpen) GTEST_SKIP() << "no X display: set DISPLAY (./test.sh starts Xvfb)";
  }
};

// Microseconds of the monotonic clock.
inline gint64 nowUs() {
  return g_get_monotonic_time();
}

// Runs the main loop until `done` holds or `limitMs` have passed; returns
// `done()`.
bool runUntil(const std::function<bool()>& done, int limitMs);
// Runs the main loop for `ms`.
void runFor(int ms);

// Calls `inspect` from inside a dialog's own loop once a dialog is on screen;
// `inspect` must end the dialog (gtk_dialog_response, a click, a close).
// Without a dialog after `limitMs` the test fails.
class DialogWatch {
 public:
  explicit DialogWatch(std::function<void(GtkDialog*)> inspect, int limitMs = 10000);
  ~DialogWatch();
  DialogWatch(const DialogWatch&) = delete;
  DialogWatch& operator=(const DialogWatch&) = delete;
  bool seen() const { return seen_; }

 private:
  static gboolean poll(gpointer self);

  std::function<void(GtkDialog*)> inspect_;
  gint64 deadline_;
  guint source_ = 0;
  bool seen_ = false;
};

// The visible dialog on top, or nullptr.
GtkDialog* visibleDialog();
// The buttons of a dialog's action area, in their order there.
std::vector<GtkButton*> dialogButtons(GtkDialog* dialog);
// The texts of the labels outside the action area.
std::vector<GtkLabel*> messageLabels(GtkDialog* dialog);
// Closes a window as the window manager's close command does.
void sendDelete(GtkWidget* window);

}  // namespace gtk_tests
