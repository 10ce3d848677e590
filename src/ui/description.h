#pragma once

#include <span>
#include <variant>

#include "ui/form.h"

namespace ui {

// One control of a window as the designer laid it out. A form class F
// describes itself as a table of these; applyDescription() builds the
// controls, stores each in its field and binds its event.
template <class F>
struct ControlRow {
  std::variant<Label * F::*, Button * F::*, ProgressBar * F::*, Timer * F::*> field;
  const char* name;
  int left, top, width, height;
  const char* caption;  // nullptr where the kind has none
  Font font;
  bool enabled;
  int tabOrder;       // -1: none
  unsigned interval;  // timers only
  void (F::*handler)(Object* sender);
};

template <class F>
void applyDescription(F& form, std::span<const ControlRow<F>> rows) {
  for (const ControlRow<F>& row : rows) {
    const Rect rect{row.left, row.top, row.width, row.height};
    const auto handler = row.handler;
    Handler bound;
    if (handler != nullptr) bound = [&form, handler](Object* sender) { (form.*handler)(sender); };

    if (auto* labelField = std::get_if<Label * F::*>(&row.field)) {
      form.*(*labelField) = &form.addLabel(row.name, rect, row.font, row.caption, std::move(bound));
    } else if (auto* buttonField = std::get_if<Button * F::*>(&row.field)) {
      Button& button =
          form.addButton(row.name, rect, row.font, row.caption, row.enabled, row.tabOrder);
      button.setOnClick(std::move(bound));
      form.*(*buttonField) = &button;
    } else if (auto* barField = std::get_if<ProgressBar * F::*>(&row.field)) {
      form.*(*barField) = &form.addProgressBar(row.name, rect, row.tabOrder);
    } else if (auto* timerField = std::get_if<Timer * F::*>(&row.field)) {
      Timer& timer = form.addTimer(row.name, row.interval);
      timer.setOnTimer(std::move(bound));
      timer.setEnabled(row.enabled);
      form.*(*timerField) = &timer;
    }
  }
}

}  // namespace ui
