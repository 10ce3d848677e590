/*
 * Builds a window and owns its controls and timers, tying each to the peer the backend makes for
 * it. The window's own peer comes first, in the constructor, so that it exists before anything is
 * added. Each add method stores its object and then attaches the peer, and destruction takes
 * timers, controls and window in that order.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

Form::Form(Application& app, std::string name, std::string caption, int clientWidth,
           int clientHeight)
    : Object(std::move(name)),
      app_(app),
      caption_(std::move(caption)),
      clientWidth_(clientWidth),
      clientHeight_(clientHeight) {
  // Made last, because the backend receives the form itself and can already read its caption and
  // size.
  peer_ = app_.backend().makeForm(*this);
}

Form::~Form() {
  // Timers first: their sources must not fire into a half-destroyed form.
  for (auto& timer : timers_) timer->attach(nullptr);
  timers_.clear();
  // Must come before the window's peer goes. The default order, the reverse of declaration, would
  // destroy peer_ first, while the controls still held theirs.
  controls_.clear();
  peer_.reset();
}

void Form::show() {
  if (visible_) {
    peer_->show();  // brings it to the front
    return;
  }
  // Set before the peer is called, so code that runs during the call already sees the form as
  // visible.
  visible_ = true;
  peer_->show();
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  peer_->hide();
}

void Form::closeByUser() {
  // Nothing is hidden here; the application is told and takes it from there.
  app_.formClosedByUser(*this);
}

Label& Form::addLabel(std::string name, Rect rect, Font font, std::string caption,
                      Handler onClick) {
  auto label =
      std::make_unique<Label>(*this, std::move(name), rect, std::move(font), std::move(caption));
  Label& ref = *label;
  // Has to precede makeLabel(), since a label is built clickable only if its handler is already
  // there.
  if (onClick) ref.setOnClick(std::move(onClick));
  controls_.push_back(std::move(label));
  // The reference stays valid as more controls are added: the vector moves its pointers, not the
  // controls.
  ref.attach(app_.backend().makeLabel(ref));
  return ref;
}

Button& Form::addButton(std::string name, Rect rect, Font font, std::string caption, bool enabled,
                        int tabOrder) {
  auto button = std::make_unique<Button>(*this, std::move(name), rect, std::move(font),
                                         std::move(caption), enabled, tabOrder);
  Button& ref = *button;
  controls_.push_back(std::move(button));
  ref.attach(app_.backend().makeButton(ref));
  return ref;
}

ProgressBar& Form::addProgressBar(std::string name, Rect rect, int tabOrder) {
  auto bar = std::make_unique<ProgressBar>(*this, std::move(name), rect, tabOrder);
  ProgressBar& ref = *bar;
  controls_.push_back(std::move(bar));
  ref.attach(app_.backend().makeProgressBar(ref));
  return ref;
}

Timer& Form::addTimer(std::string name, unsigned intervalMs) {
  auto timer = std::make_unique<Timer>(app_, std::move(name), intervalMs);
  Timer& ref = *timer;
  timers_.push_back(std::move(timer));
  ref.attach(app_.backend().makeTimer(ref));
  return ref;
}

Control* Form::findControl(const std::string& name) const {
  // With duplicate names the first one added is found.
  for (const auto& control : controls_) {
    if (control->name() == name) return control.get();
  }
  return nullptr;
}

Timer* Form::findTimer(const std::string& name) const {
  for (const auto& timer : timers_) {
    if (timer->name() == name) return timer.get();
  }
  return nullptr;
}

std::vector<Button*> Form::tabChain() const {
  std::vector<Button*> chain;
  for (const auto& control : controls_) {
    if (auto* button = dynamic_cast<Button*>(control.get())) chain.push_back(button);
  }
  // Stable, so buttons with equal tab orders keep the order they were added in: orders 2, 0, 2
  // give the second, first and third button.
  std::stable_sort(chain.begin(), chain.end(),
                   [](const Button* a, const Button* b) { return a->tabOrder() < b->tabOrder(); });
  return chain;
}

Placement centredOn(int areaLeft, int areaTop, int areaWidth, int areaHeight, int width,
                    int height) {
  // An 800×600 window on a 1920×1080 area at the origin lands at 560, 240. One larger than its
  // area gets a negative offset and overhangs both sides.
  return {areaLeft + (areaWidth - width) / 2, areaTop + (areaHeight - height) / 2};
}

}  // namespace ui
