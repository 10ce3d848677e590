/*
 * Builds the windows in a fixed order, runs the event loop unless start-up was refused, and tears
 * everything down on return.
 */
#include "app/program.h"

#include "ui/application.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace app {

InterviewWindows::InterviewWindows(ui::Application& application, const sys::Services& services)
    : first_(std::make_unique<TForm1>(application, services)) {
  Form1 = first_.get();
  // The first window's constructor may already have requested the end; second_ then stays null,
  // which opened() reports.
  if (application.endRequested()) return;
  application.setMainForm(*first_);
  second_ = std::make_unique<TForm2>(application, services);
  Form2 = second_.get();
  first_->show();
}

InterviewWindows::~InterviewWindows() {
  Form2 = nullptr;
  Form1 = nullptr;
  second_.reset();
  first_.reset();
}

int runProgram(ui::Backend& backend, const sys::Services& services,
               const std::string& executablePath) {
  ui::Application application(backend, executablePath);
  // Declared after application, so the windows are destroyed before it.
  const InterviewWindows windows(application, services);
  if (windows.opened()) application.run();
  return 0;
}

}  // namespace app
