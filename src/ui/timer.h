#pragma once

#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui {

class Application;

// A periodic timer, created disabled. Enabling an enabled timer and
// disabling a disabled one change nothing; a re-enabled timer starts over
// with a full interval.
class Timer : public Object {
 public:
  // Its ticks and failures go through `app`'s dispatch point.
  Timer(Application& app, std::string name, unsigned intervalMs);

  unsigned interval() const { return interval_; }
  bool enabled() const { return enabled_; }
  // Enabling can fail with ui::Error("No timers available"); the timer then
  // counts as enabled but never ticks until disabled and enabled again.
  void setEnabled(bool enabled);

  void setOnTimer(Handler handler) { onTimer_ = std::move(handler); }
  // Called by the backend when a tick is due; runs the handler through the
  // dispatch point.
  void tick();
  // Called by the backend when the timer can tick no more (the system took
  // its means away): reported like a failed enabling, as an error that
  // escaped a handler. The timer counts as enabled but stays silent until
  // disabled and enabled again.
  void failed(const std::string& why);

  void attach(std::unique_ptr<TimerPeer> peer);

 private:
  Application& app_;
  unsigned interval_;
  bool enabled_ = false;
  Handler onTimer_;
  std::unique_ptr<TimerPeer> peer_;
};

}  // namespace ui
