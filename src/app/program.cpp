#include "app/program.h"

#include "clock/interview_clock.h"
#include "ui/application.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace app {

InterviewWindows::InterviewWindows(ui::Application& application)
    : first_(std::make_unique<TForm1>(application)) {
  Form1 = first_.get();
  if (application.endRequested()) return;
  application.setMainForm(*first_);
  second_ = std::make_unique<TForm2>(application);
  Form2 = second_.get();
  first_->show();
}

InterviewWindows::~InterviewWindows() {
  Form2 = nullptr;
  Form1 = nullptr;
  second_.reset();
  first_.reset();
}

int runProgram(ui::Backend& backend, const std::string& executablePath) {
  interview::fixLocalOffset();
  ui::Application application(backend, executablePath);
  const InterviewWindows windows(application);
  if (windows.opened()) application.run();
  return 0;
}

}  // namespace app
