// Timers as timerfd sources on the default main context. A plain GLib
// timeout rounds its wait up to whole milliseconds and lets the kernel's
// poll slack make each tick late; a CLOCK_MONOTONIC timerfd wakes on time.
#include "ui/glib/timerfd_timer.h"

#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

#include "ui/error.h"
#include "ui/timer.h"

namespace ui::glib {

namespace {

class TimerfdPeer;

struct TimerSource {
  GSource source;
  TimerfdPeer* peer;
  gpointer fdTag;
};

class TimerfdPeer : public TimerPeer {
 public:
  explicit TimerfdPeer(Timer& timer) : timer_(timer) {}
  ~TimerfdPeer() override { stop(); }

  void start(unsigned intervalMs) override;
  void stop() override;
  void deliver();

 private:
  bool arm() const;

  Timer& timer_;
  unsigned interval_ = 0;
  int fd_ = -1;
  TimerSource* source_ = nullptr;
};

extern "C" gboolean timerPrepare(GSource*, gint* timeout) {
  *timeout = -1;
  return FALSE;
}

extern "C" gboolean timerCheck(GSource* source) {
  auto* self = reinterpret_cast<TimerSource*>(source);
  return (g_source_query_unix_fd(source, self->fdTag) & G_IO_IN) != 0;
}

extern "C" gboolean timerDispatch(GSource* source, GSourceFunc, gpointer) {
  auto* self = reinterpret_cast<TimerSource*>(source);
  if (self->peer != nullptr) self->peer->deliver();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs timerFuncs = {timerPrepare, timerCheck, timerDispatch, nullptr, nullptr, nullptr};

bool TimerfdPeer::arm() const {
  itimerspec due{};
  due.it_value.tv_sec = interval_ / 1000;
  due.it_value.tv_nsec = static_cast<long>(interval_ % 1000) * 1000000L;
  if (interval_ == 0) due.it_value.tv_nsec = 1;  // a zero value would disarm
  return timerfd_settime(fd_, 0, &due, nullptr) == 0;
}

void TimerfdPeer::start(unsigned intervalMs) {
  stop();
  interval_ = intervalMs;
  fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0 || !arm()) {
    stop();
    throw Error("No timers available");
  }
  source_ = reinterpret_cast<TimerSource*>(g_source_new(&timerFuncs, sizeof(TimerSource)));
  source_->peer = this;
  source_->fdTag = g_source_add_unix_fd(&source_->source, fd_, G_IO_IN);
  // A box opened by this timer's own tick runs a nested loop; the timer must
  // keep ticking inside it like every other timer.
  g_source_set_can_recurse(&source_->source, TRUE);
  g_source_attach(&source_->source, nullptr);
}

void TimerfdPeer::stop() {
  if (source_ != nullptr) {
    source_->peer = nullptr;
    g_source_destroy(&source_->source);
    g_source_unref(&source_->source);
    source_ = nullptr;
  }
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

void TimerfdPeer::deliver() {
  std::uint64_t expirations = 0;
  if (read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
  // The next tick is due one interval after this delivery, however late it
  // came: a stalled loop gets one late tick, never a burst.
  if (arm()) {
    timer_.tick();
    return;
  }
  // The timer cannot go on: this tick is still delivered, then the failure,
  // unless the tick has stopped or started the timer anew meanwhile.
  stop();
  timer_.tick();
  if (source_ == nullptr) timer_.failed("No timers available");
}

}  // namespace

std::unique_ptr<TimerPeer> makeTimerfdTimer(Timer& timer) {
  return std::make_unique<TimerfdPeer>(timer);
}

}  // namespace ui::glib
