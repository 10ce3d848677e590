/*
 * Flattens a form's controls into plain rows, finding out at run time what each control is. The
 * rows keep pointers to the controls, so the form must outlive them.
 */
#include "described.h"

namespace layout {

std::vector<Described> described(const ui::Form& form) {
  std::vector<Described> found;
  for (const auto& control : form.controls()) {
    // A control that is neither label nor button stays a Bar with these defaults.
    Described row{control.get(), Described::Bar, "", true, false, -1};
    if (const auto* label = dynamic_cast<const ui::Label*>(control.get())) {
      row.kind = Described::Label;
      row.caption = label->caption();
      row.clickable = label->clickable();
    } else if (const auto* button = dynamic_cast<const ui::Button*>(control.get())) {
      row.kind = Described::Button;
      row.caption = button->caption();
      row.enabled = button->enabled();
      row.tabOrder = button->tabOrder();
    } else if (const auto* bar = dynamic_cast<const ui::ProgressBar*>(control.get())) {
      row.tabOrder = bar->tabOrder();
    }
    found.push_back(row);
  }
  return found;
}

}  // namespace layout
