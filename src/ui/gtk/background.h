#pragma once

#include <future>
#include <system_error>
#include <utility>

namespace ui::gtk {

// Makes the calling thread run only on a processor that is otherwise idle.
void yieldToForeground();

// Starts `work` on a thread of its own that runs only when a processor is
// otherwise idle: start-up work done beside the main thread must not take
// the processor from it or from the X server it keeps waiting on.
// Where no thread can be had, the work is done when its result is first
// asked for.
template <typename Work>
auto inBackground(Work work) {
  try {
    return std::async(std::launch::async, [work]() mutable {
      yieldToForeground();
      return work();
    });
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}

}  // namespace ui::gtk
