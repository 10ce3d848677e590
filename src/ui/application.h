#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/backend.h"

namespace ui {

class Form;

// The program's one application object: owns the choice of main window,
// the dispatch point every event passes through, and the two boxes.
class Application {
 public:
  Application(Backend& backend, std::string executablePath);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& backend() const { return backend_; }

  // Made once; later calls change nothing.
  void setMainForm(Form& form);
  Form* mainForm() const { return mainForm_; }

  void run() { backend_.run(); }
  // Asks start-up to stop before the loop runs (or the loop to end).
  void requestEnd();
  bool endRequested() const { return endRequested_; }
  [[noreturn]] void terminate() { backend_.terminate(); }

  void formClosedByUser(Form& form);

  // Runs one event's handler; an error escaping it is reported in the error
  // box. Every click and tick goes through here.
  void dispatch(const std::function<void()>& handler);

  // `description`: more for assistive technologies to read than the box
  // shows (see Backend::showBox).
  void messageBox(const std::string& text, const std::string& description = {});

  // Where error reports are written; standard output by default.
  using ReportSink = std::function<void(std::string_view)>;
  void setReportSink(ReportSink sink) { report_ = std::move(sink); }

  const std::string& title() const { return title_; }

 private:
  void reportError(const std::string& message, const std::string& trace);

  Backend& backend_;
  std::string title_;
  Form* mainForm_ = nullptr;
  bool endRequested_ = false;
  bool reporting_ = false;
  ReportSink report_;
};

}  // namespace ui
