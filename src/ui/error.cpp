#include "ui/error.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace ui {

std::string currentStackTrace(int skipFrames) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  std::string trace;
  for (int i = skipFrames; i < count; ++i) {
    trace += "  at ";
    trace += symbols ? symbols.get()[i] : "?";
    trace += '\n';
  }
  return trace;
}

Error::Error(const std::string& message)
    : std::runtime_error(message), trace_(currentStackTrace(2)) {}

}  // namespace ui
