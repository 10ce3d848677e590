#include "ui/error.h"

#include <execinfo.h>
#include <unwind.h>

#include <cstdlib>
#include <memory>

namespace ui {

namespace {

struct Frames {
  void* at[64];
  int count = 0;
};

extern "C" _Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* frames) {
  auto* collected = static_cast<Frames*>(frames);
  if (collected->count == 64) return _URC_END_OF_STACK;
  collected->at[collected->count++] = reinterpret_cast<void*>(_Unwind_GetIP(context));
  return _URC_NO_REASON;
}

}  // namespace

// The frames come from the unwinder linked into the program rather than from
// the C library's backtrace(), which loads the shared unwinder on first use:
// a report must not depend on opening a file (there may be no descriptor
// left, as when no timer can be made).
std::string currentStackTrace(int skipFrames) {
  Frames frames;
  _Unwind_Backtrace(collectFrame, &frames);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.at, frames.count),
                                                       &std::free);
  std::string trace;
  for (int i = skipFrames; i < frames.count; ++i) {
    trace += "  at ";
    trace += symbols ? symbols.get()[i] : "?";
    trace += '\n';
  }
  return trace;
}

Error::Error(const std::string& message)
    : std::runtime_error(message), trace_(currentStackTrace(2)) {}

}  // namespace ui
