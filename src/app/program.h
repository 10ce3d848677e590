#pragma once

#include <memory>
#include <string>

#include "ui/backend.h"

class TForm1;
class TForm2;

namespace ui {
class Application;
}

namespace sys {
struct Services;
}

namespace app {

// The interview's two windows as the program starts: the first is built
// (checking the platform as it is), then, unless that asked the program to
// end, it becomes the main window, the second is built hidden and the first
// is shown. `Form1` and `Form2` point at them while they live; both are
// handed `services`, which must outlive them.
class InterviewWindows {
 public:
  InterviewWindows(ui::Application& application, const sys::Services& services);
  ~InterviewWindows();
  InterviewWindows(const InterviewWindows&) = delete;
  InterviewWindows& operator=(const InterviewWindows&) = delete;

  // False when the platform check asked the program to end: then there is
  // no second window and nothing is shown.
  bool opened() const { return second_ != nullptr; }
  TForm1& first() const { return *first_; }
  TForm2& second() const { return *second_; }

 private:
  std::unique_ptr<TForm1> first_;
  std::unique_ptr<TForm2> second_;
};

// Start-up, the event loop and the end: returns the exit status (always 0).
// The toolkit behind `backend` is initialised already, and the local offset
// of `services`' clock fixed.
int runProgram(ui::Backend& backend, const sys::Services& services,
               const std::string& executablePath);

}  // namespace app
