#include "ui/application.h"

#include <cstdio>

#include "ui/error.h"
#include "ui/form.h"
#include "ui/text.h"

namespace ui {

namespace {

// Plain stdio: C++ streams would bring their locales into the program, to
// be loaded and set up at every start.
void writeToStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

Application::Application(Backend& backend, std::string executablePath)
    : backend_(backend), title_(programTitle(executablePath)), report_(writeToStandardOutput) {}

void Application::setMainForm(Form& form) {
  if (mainForm_ == nullptr) mainForm_ = &form;
}

void Application::requestEnd() {
  endRequested_ = true;
  backend_.quit();
}

void Application::formClosedByUser(Form&) {
  // Closing either window ends the program: with one window shown at a time,
  // hiding the second would leave a program nobody can see or end.
  backend_.terminate();
}

void Application::dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const ProgramEnded&) {
    throw;
  } catch (const Error& e) {
    reportError(e.what(), e.stackTrace());
  } catch (const std::exception& e) {
    reportError(e.what(), currentStackTrace());
  } catch (...) {
    reportError("Unknown error", currentStackTrace());
  }
}

void Application::reportError(const std::string& message, const std::string& trace) {
  // A second error while the first is on screen: no second box.
  if (reporting_) backend_.terminate();
  reporting_ = true;
  report_(message + '\n' + trace);
  const BoxAnswer answer = backend_.showBox(BoxKind::Error, title_, errorBoxText(message), {});
  reporting_ = false;
  if (answer != BoxAnswer::Ok) backend_.terminate();
}

void Application::messageBox(const std::string& text, const std::string& description) {
  backend_.showBox(BoxKind::Information, "", normaliseLineBreaks(text), description);
}

}  // namespace ui
