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

  void attach(std::unique_ptr<LabelPeer> peer);

 private:
  std::string caption_;
  Handler onClick_;
  std::unique_ptr<LabelPeer> peer_;
};

}  // namespace ui
