/*
 * Runs forms without a toolkit: peers report their operations as steps, and timers wait in a
 * schedule on a virtual clock. Peer operations call step() first, which tells onStep and throws an
 * armed fault before the backend's state changes. The clock moves only through advance() and
 * stall(), which both leave the due ticks to deliverDue(). Form and timer peers erase their
 * entries from the backend when destroyed, so the backend must outlive them.
 */
#include "ui/headless/headless_backend.h"

#include "ui/error.h"
#include "ui/form.h"

namespace ui::headless {

namespace {

std::string nameOf(const Control& control) {
  return control.owner().name() + "." + control.name();
}

}  // namespace

// The control peers keep nothing: the portable control holds the state.
// They only count as steps, so that a test can make one of them fail.
class HeadlessBackend::LabelPeerImpl : public LabelPeer {
 public:
  LabelPeerImpl(HeadlessBackend& backend, Label& label) : backend_(backend), label_(label) {}
  void showCaption(const std::string& caption) override {
    backend_.step(nameOf(label_) + " caption=" + caption);
  }

 private:
  HeadlessBackend& backend_;
  Label& label_;
};

class HeadlessBackend::ButtonPeerImpl : public ButtonPeer {
 public:
  ButtonPeerImpl(HeadlessBackend& backend, Button& button) : backend_(backend), button_(button) {}
  void showEnabled(bool enabled) override {
    backend_.step(nameOf(button_) + " enabled=" + (enabled ? "1" : "0"));
  }

 private:
  HeadlessBackend& backend_;
  Button& button_;
};

class HeadlessBackend::BarPeerImpl : public ProgressBarPeer {
 public:
  BarPeerImpl(HeadlessBackend& backend, ProgressBar& bar) : backend_(backend), bar_(bar) {}
  void showPosition(int position, int, int) override {
    backend_.step(nameOf(bar_) + " position=" + std::to_string(position));
  }

 private:
  HeadlessBackend& backend_;
  ProgressBar& bar_;
};

class HeadlessBackend::FormPeerImpl : public FormPeer {
 public:
  FormPeerImpl(HeadlessBackend& backend, Form& form) : backend_(backend), form_(form) {}
  // Placements are keyed by the form's address: a later form at the same address must not inherit
  // this one's count.
  ~FormPeerImpl() override { backend_.placements_.erase(&form_); }
  void show() override {
    backend_.step(form_.name() + " show");
    const Placement at = centredOn(0, 0, backend_.screen.width, backend_.screen.height,
                                   form_.clientWidth(), form_.clientHeight());
    Shown& shown = backend_.placements_[&form_];
    // The first show finds a zeroed entry, so times becomes 1; hide() leaves the entry as it is.
    shown = {at.left, at.top, shown.times + 1};
  }
  void hide() override { backend_.step(form_.name() + " hide"); }

 private:
  HeadlessBackend& backend_;
  Form& form_;
};

class HeadlessBackend::TimerPeerImpl : public TimerPeer {
 public:
  TimerPeerImpl(HeadlessBackend& backend, Timer& timer) : backend_(backend), timer_(timer) {}
  // The entry holds a bare pointer to the timer, which deliverDue() would still tick.
  ~TimerPeerImpl() override { backend_.schedule_.erase(&timer_); }
  void start(unsigned intervalMs) override {
    backend_.step(timer_.name() + " start");
    // A refused start leaves an earlier schedule of this timer running. A fault from step() comes
    // before this and does not use up a refusal.
    if (backend_.failingStarts_ > 0) {
      --backend_.failingStarts_;
      throw Error("No timers available");
    }
    // Starting a running timer replaces its entry: the interval counts from now, and the timer
    // goes behind others due at the same moment.
    backend_.schedule_[&timer_] = {&timer_, intervalMs, backend_.now_ + intervalMs,
                                   backend_.nextOrder_++};
  }
  void stop() override {
    backend_.step(timer_.name() + " stop");
    backend_.schedule_.erase(&timer_);
  }

 private:
  HeadlessBackend& backend_;
  Timer& timer_;
};

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

std::unique_ptr<FormPeer> HeadlessBackend::makeForm(Form& form) {
  return std::make_unique<FormPeerImpl>(*this, form);
}
std::unique_ptr<LabelPeer> HeadlessBackend::makeLabel(Label& label) {
  return std::make_unique<LabelPeerImpl>(*this, label);
}
std::unique_ptr<ButtonPeer> HeadlessBackend::makeButton(Button& button) {
  return std::make_unique<ButtonPeerImpl>(*this, button);
}
std::unique_ptr<ProgressBarPeer> HeadlessBackend::makeProgressBar(ProgressBar& bar) {
  return std::make_unique<BarPeerImpl>(*this, bar);
}
std::unique_ptr<TimerPeer> HeadlessBackend::makeTimer(Timer& timer) {
  return std::make_unique<TimerPeerImpl>(*this, timer);
}

BoxAnswer HeadlessBackend::showBox(BoxKind kind, const std::string& title, const std::string& text,
                                   const std::string& description) {
  // Recorded before onBox is asked, so the handler finds the box in boxes() already. A box is not
  // a step, and failStep() does not count it.
  boxes_.push_back({kind, title, text, description});
  if (onBox) return onBox(boxes_.back());
  return BoxAnswer::Ok;
}

void HeadlessBackend::step(const std::string& what) {
  if (onStep) onStep(what);
  // After failStep(2) the next step lowers the count to 1 and passes, the one after lowers it to 0
  // and throws. At 0 the fault is disarmed, so it strikes once.
  if (failingStep_ > 0 && --failingStep_ == 0) throw Error(failingMessage_);
}

bool HeadlessBackend::isScheduled(const Timer& timer) const {
  return schedule_.count(const_cast<Timer*>(&timer)) != 0;
}

void HeadlessBackend::run() {
  // Nothing to wait for without a display; tests drive time themselves.
  quitRequested_ = false;
}

void HeadlessBackend::terminate() {
  // Leaves by an exception, not by ending the process, so that a test can catch it and go on.
  throw ProgramEnded{0};
}

const HeadlessBackend::Shown* HeadlessBackend::placementOf(const Form& form) const {
  const auto it = placements_.find(&form);
  return it == placements_.end() ? nullptr : &it->second;
}

HeadlessBackend::Ms HeadlessBackend::nextDue() const {
  Ms due = -1;
  for (const auto& [timer, entry] : schedule_) {
    if (due < 0 || entry.due < due) due = entry.due;
  }
  return due;
}

// Copies out the entry due first, the lower order winning a tie, but leaves it in the schedule:
// deliverDue() moves it on. With nothing due by upTo it returns false and out is untouched.
bool HeadlessBackend::popEarliest(Ms upTo, Entry& out) {
  const Entry* best = nullptr;
  for (const auto& [timer, entry] : schedule_) {
    if (entry.due > upTo) continue;
    if (best == nullptr || entry.due < best->due ||
        (entry.due == best->due && entry.order < best->order)) {
      best = &entry;
    }
  }
  if (best == nullptr) return false;
  out = *best;
  return true;
}

void HeadlessBackend::deliverDue(Ms upTo) {
  // A late tick is due again one interval after its delivery, past upTo
  // after a stall: one late tick per timer, never a burst.
  Entry entry{};
  while (popEarliest(upTo, entry)) {
    // After a stall the clock is past the due time already and must not go back.
    if (entry.due > now_) now_ = entry.due;
    // The next tick is due one interval after this delivery; the handler may
    // stop the timer or start it afresh, which replaces this entry.
    auto& live = schedule_.at(entry.timer);
    live.due = now_ + entry.interval;
    live.order = nextOrder_++;
    // Comes last because a handler that stops the timer erases the entry live refers to.
    entry.timer->tick();
  }
}

// A 100 ms timer started at 0 ticks at 100, 200 and 300 during advance(350), and is next due at
// 400.
void HeadlessBackend::advance(Ms duration) {
  const Ms target = now_ + duration;
  deliverDue(target);
  // The last tick may leave the clock short of the target, while a handler that called advance()
  // itself may have taken it further.
  if (now_ < target) now_ = target;
}

// The clock jumps first, so the same timer ticks once, at 350, during stall(350), and is next due
// at 450.
void HeadlessBackend::stall(Ms duration) {
  now_ += duration;
  deliverDue(now_);
}

}  // namespace ui::headless
