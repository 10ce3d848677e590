#pragma once

#include <memory>

#include "ui/backend.h"
#include "ui/control.h"

namespace ui {

// A continuous horizontal bar over an integer range, no text.
class ProgressBar : public Control {
 public:
  ProgressBar(Form& owner, std::string name, Rect rect, int tabOrder);

  int position() const { return position_; }
  // Same value: nothing happens. Otherwise stored, then clamped to the range.
  void setPosition(int position);
  int min() const { return min_; }
  int max() const { return max_; }
  int step() const { return step_; }
  int tabOrder() const { return tabOrder_; }

  void attach(std::unique_ptr<ProgressBarPeer> peer);

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 1;
  int tabOrder_;
  std::unique_ptr<ProgressBarPeer> peer_;
};

}  // namespace ui
