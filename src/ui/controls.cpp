// The portable controls: each setter updates the state, then tells the peer.
#include <algorithm>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/timer.h"

namespace ui {

Label::Label(Form& owner, std::string name, Rect rect, Font font, std::string caption)
    : Control(owner, std::move(name), rect, std::move(font)), caption_(std::move(caption)) {}

void Label::setCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (peer_) peer_->showCaption(caption_);
}

void Label::click() {
  // The handler runs inside the application's dispatch(), the route Timer::failed() also uses to
  // raise its error.
  if (onClick_) owner().app().dispatch([this] { onClick_(this); });
}

void Label::setLinkAddress(std::string address) {
  // Unlike setCaption(), an unchanged address is still passed on to the peer.
  linkAddress_ = std::move(address);
  if (peer_) peer_->showLink(linkAddress_);
}

void Label::attach(std::unique_ptr<LabelPeer> peer) {
  // Replacing the peer destroys the old one. Nothing is replayed to the new one here.
  peer_ = std::move(peer);
}

Button::Button(Form& owner, std::string name, Rect rect, Font font, std::string caption,
               bool enabled, int tabOrder)
    : Control(owner, std::move(name), rect, std::move(font)),
      caption_(std::move(caption)),
      enabled_(enabled),
      tabOrder_(tabOrder) {}

void Button::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (peer_) peer_->showEnabled(enabled_);
}

void Button::click() {
  // Checked at the time of the click, so a button disabled just before it runs no handler.
  if (!enabled_ || !onClick_) return;
  owner().app().dispatch([this] { onClick_(this); });
}

void Button::attach(std::unique_ptr<ButtonPeer> peer) {
  peer_ = std::move(peer);
}

ProgressBar::ProgressBar(Form& owner, std::string name, Rect rect, int tabOrder)
    : Control(owner, std::move(name), rect, Font{}), tabOrder_(tabOrder) {}

void ProgressBar::setPosition(int position) {
  // The request is compared before clamping. With a range of 0 to 100 and the bar at 100, setting
  // 150 passes this check and shows 100 again.
  if (position == position_) return;
  position_ = std::clamp(position, min_, max_);
  if (peer_) peer_->showPosition(position_, min_, max_);
}

void ProgressBar::attach(std::unique_ptr<ProgressBarPeer> peer) {
  peer_ = std::move(peer);
}

Timer::Timer(Application& app, std::string name, unsigned intervalMs)
    : Object(std::move(name)), app_(app), interval_(intervalMs) {}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Without a peer only the flag changes, and attach() does not start the timer later, so a peer
  // must be attached before enabling.
  if (!peer_) return;
  if (enabled_) {
    peer_->start(interval_);  // may throw; the timer stays enabled but silent
  } else {
    peer_->stop();
  }
}

void Timer::tick() {
  // A tick that reaches a timer already disabled is dropped.
  if (!enabled_ || !onTimer_) return;
  app_.dispatch([this] { onTimer_(this); });
}

void Timer::failed(const std::string& why) {
  // A handler that turned the timer off during its last tick also silences the failure that
  // follows it.
  if (!enabled_) return;
  app_.dispatch([&why] { throw Error(why); });
}

void Timer::attach(std::unique_ptr<TimerPeer> peer) {
  // Passing nullptr, as the form's destructor does, destroys the peer and leaves the timer unable
  // to start.
  peer_ = std::move(peer);
}

}  // namespace ui
