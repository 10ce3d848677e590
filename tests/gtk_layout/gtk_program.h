#pragma once

// The program built on the toolkit's backend as start-up leaves it, shared by
// the tests of this executable: the first window shown, the second built
// hidden. Tests that change it put it back.

#include <memory>
#include <string>

#include "app/program.h"
#include "described.h"
#include "system/services.h"
#include "toolkit/toolkit_probe.h"
#include "ui/application.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace gtk_program {

struct Program {
  Program();
  ~Program();

  port::GtkBackend backend;
  ui::Application application;
  sys::Services services;
  std::unique_ptr<app::InterviewWindows> windows;
  TForm1* form1 = nullptr;
  TForm2* form2 = nullptr;

  // The second window as start-up left it.
  bool form2VisibleAtStartUp = true;
  bool form2MappedAtStartUp = true;
};

// Shows a form for the length of a test and hides it again if it was hidden.
class ShownForTheTest {
 public:
  explicit ShownForTheTest(ui::Form& form);
  ~ShownForTheTest();
  ShownForTheTest(const ShownForTheTest&) = delete;
  ShownForTheTest& operator=(const ShownForTheTest&) = delete;

 private:
  ui::Form& form_;
  bool wasVisible_;
};

extern Program* program;

// Lets GTK and the X server finish what is pending (for 2 s at most).
void settle();

GtkWidget* widgetOf(const ui::Form& form, const std::string& name);

using layout::Described;
using layout::described;
GtkWidget* windowOf(const ui::Form& form);

// Where the window's client area is on the screen.
struct Origin {
  int x;
  int y;
  bool operator==(const Origin&) const = default;
};
Origin originOf(const ui::Form& form);

}  // namespace gtk_program
