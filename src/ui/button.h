#pragma once

#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui {

// A push button; a disabled one shows greyed and ignores clicks.
class Button : public Control {
 public:
  Button(Form& owner, std::string name, Rect rect, Font font, std::string caption, bool enabled,
         int tabOrder);

  const std::string& caption() const { return caption_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  int tabOrder() const { return tabOrder_; }

  void setOnClick(Handler handler) { onClick_ = std::move(handler); }
  // A click as the user makes it: ignored while disabled.
  void click();

  void attach(std::unique_ptr<ButtonPeer> peer);

 private:
  std::string caption_;
  bool enabled_;
  int tabOrder_;
  Handler onClick_;
  std::unique_ptr<ButtonPeer> peer_;
};

}  // namespace ui
