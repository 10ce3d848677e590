#pragma once

#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui {

// A caption that sizes itself to its text; clickable when it has a handler.
class Label : public Control {
 public:
  Label(Form& owner, std::string name, Rect rect, Font font, std::string caption);

  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);

  void setOnClick(Handler handler) { onClick_ = std::move(handler); }
  bool clickable() const { return static_cast<bool>(onClick_); }
  void click();  // delivers a click through the dispatch point

  // A clickable label that leads to an address is a link: the keyboard
  // reaches it after the buttons, Enter or Space clicks it, and assistive
  // technologies see a link to that address. Set before the form's
  // finishBuilding().
  void setLinkAddress(std::string address);
  const std::string& linkAddress() const { return linkAddress_; }

  void attach(std::unique_ptr<LabelPeer> peer);

 private:
  std::string caption_;
  std::string linkAddress_;
  Handler onClick_;
  std::unique_ptr<LabelPeer> peer_;
};

}  // namespace ui
