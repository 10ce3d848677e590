#include "ui/application.h"

#include <cstdio>
#include <ostream>
#include <streambuf>

#include "ui/error.h"
#include "ui/form.h"
#include "ui/text.h"

namespace ui {

namespace {

Application* running = nullptr;

// Standard output as a stream, made on the first report: a program that
// never has an error to report does without the standard streams (and the
// locales they set up at start).
class StdoutBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, stdout);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(
        std::fwrite(text, 1, static_cast<std::size_t>(count), stdout));
  }
  int sync() override { return std::fflush(stdout); }
};

std::ostream& standardOutput() {
  static StdoutBuffer buffer;
  static std::ostream out(&buffer);
  return out;
}

}  // namespace

Application& app() {
  return *running;
}

Application::Application(Backend& backend, std::string executablePath)
    : backend_(backend), title_(programTitle(executablePath)), report_(nullptr) {
  running = this;
}

Application::~Application() {
  if (running == this) running = nullptr;
}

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
  std::ostream& out = report_ != nullptr ? *report_ : standardOutput();
  out << message << '\n' << trace << std::flush;
  const BoxAnswer answer = backend_.showBox(BoxKind::Error, title_, errorBoxText(message));
  reporting_ = false;
  if (answer != BoxAnswer::Ok) backend_.terminate();
}

void Application::messageBox(const std::string& text) {
  backend_.showBox(BoxKind::Information, "", normaliseLineBreaks(text));
}

}  // namespace ui
