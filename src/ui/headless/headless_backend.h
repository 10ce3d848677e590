#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/backend.h"

namespace ui::headless {

// A backend with no display: forms and controls keep only their state, and
// timers run on a virtual clock that tests move by hand.
class HeadlessBackend : public Backend {
 public:
  using Ms = std::int64_t;

  struct Box {
    BoxKind kind;
    std::string title;
    std::string text;
    std::string description;  // for assistive technologies
  };

  struct Screen {
    int width = 1920;
    int height = 1080;
  };

  HeadlessBackend();
  ~HeadlessBackend() override;

  std::unique_ptr<FormPeer> makeForm(Form& form) override;
  std::unique_ptr<LabelPeer> makeLabel(Label& label) override;
  std::unique_ptr<ButtonPeer> makeButton(Button& button) override;
  std::unique_ptr<ProgressBarPeer> makeProgressBar(ProgressBar& bar) override;
  std::unique_ptr<TimerPeer> makeTimer(Timer& timer) override;

  BoxAnswer showBox(BoxKind kind, const std::string& title, const std::string& text,
                    const std::string& description) override;
  void run() override;
  void quit() override { quitRequested_ = true; }
  [[noreturn]] void terminate() override;

  // Virtual time since the backend was made.
  Ms now() const { return now_; }
  // The loop runs freely for `duration`: every tick is delivered when due.
  void advance(Ms duration);
  // The loop is blocked for `duration` (a long handler); then it delivers
  // what is due, once per timer.
  void stall(Ms duration);
  // When the next tick of any timer is due, or -1 when none is scheduled.
  Ms nextDue() const;
  // Number of timers with a live schedule.
  int scheduledTimers() const { return static_cast<int>(schedule_.size()); }

  // Answers boxes; by default records them and answers OK. It may call
  // advance() to let time pass while the box is open.
  std::function<BoxAnswer(const Box&)> onBox;
  const std::vector<Box>& boxes() const { return boxes_; }
  void clearBoxes() { boxes_.clear(); }

  // The next `count` timer starts fail as when the system has no timers left.
  void failTimerStarts(int count) { failingStarts_ = count; }

  // Fault injection for the steps of a handler. Every peer operation (a
  // caption, an enabled flag, a bar position, a timer start or stop, a form
  // shown or hidden) is one step; the `n`th step from now (1 = the next one)
  // throws ui::Error(message) before it takes effect. 0 disarms.
  void failStep(int n, std::string message = "Injected fault") {
    failingStep_ = n;
    failingMessage_ = std::move(message);
  }
  // Told of every step before it takes effect (and before failStep throws),
  // with what it does, e.g. "Form1.Button3 enabled=1".
  std::function<void(const std::string& step)> onStep;
  // Whether a timer has a live schedule (it ticks when due).
  bool isScheduled(const Timer& timer) const;

  Screen screen;
  bool quitRequested() const { return quitRequested_; }

  // Placement of a form's last show, for tests.
  struct Shown {
    int left;
    int top;
    int times;
  };
  const Shown* placementOf(const Form& form) const;

 private:
  class TimerPeerImpl;
  class FormPeerImpl;
  class LabelPeerImpl;
  class ButtonPeerImpl;
  class BarPeerImpl;
  friend class TimerPeerImpl;
  friend class FormPeerImpl;
  friend class LabelPeerImpl;
  friend class ButtonPeerImpl;
  friend class BarPeerImpl;

  // Every peer operation passes here first.
  void step(const std::string& what);

  struct Entry {
    Timer* timer;
    unsigned interval;
    Ms due;
    std::uint64_t order;  // ties are delivered in start order
  };

  void deliverDue(Ms upTo);
  bool popEarliest(Ms upTo, Entry& out);

  Ms now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::map<Timer*, Entry> schedule_;
  std::vector<Box> boxes_;
  std::map<const Form*, Shown> placements_;
  int failingStarts_ = 0;
  int failingStep_ = 0;
  std::string failingMessage_;
  bool quitRequested_ = false;
};

}  // namespace ui::headless
