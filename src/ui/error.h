#pragma once

#include <stdexcept>
#include <string>

namespace ui {

// An error that records the call stack where it was raised.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);
  const std::string& stackTrace() const { return trace_; }

 private:
  std::string trace_;
};

// Thrown by headless terminate() so tests can see the program end; never
// caught by the dispatch point.
struct ProgramEnded {
  int status = 0;
};

std::string currentStackTrace(int skipFrames = 1);

}  // namespace ui
