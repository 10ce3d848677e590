#pragma once

// The controls of a window as its description table made them, read back
// from the component model: what the layout export writes out and what the
// tests check the widgets against.

#include <string>
#include <vector>

#include "ui/form.h"

namespace layout {

struct Described {
  enum Kind { Label, Button, Bar };

  const ui::Control* control;
  Kind kind;
  std::string caption;     // labels and buttons
  bool enabled = true;     // buttons; labels and bars are always enabled
  bool clickable = false;  // labels
  int tabOrder = -1;       // buttons and bars; -1: none

  const std::string& name() const { return control->name(); }
  const ui::Rect& rect() const { return control->rect(); }
  const ui::Font& font() const { return control->font(); }
  int right() const { return rect().left + rect().width; }
  int bottom() const { return rect().top + rect().height; }
};

// Every control of `form`, in the order of its description.
std::vector<Described> described(const ui::Form& form);

}  // namespace layout
