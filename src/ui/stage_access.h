#pragma once

#include <string>
#include <vector>

#include "ui/form.h"

namespace ui {

// What assistive technologies are told of a window's stages beyond the
// captions, whatever the toolkit. A bar has no caption of its own: it is
// named after its stage heading, the label right above it; two stages with
// the same heading are told apart by the section of the interview they
// belong to. Each stage's Next button (level with its bar, right of it) is
// described as ending its stage, since its caption is the same for all.
struct StageAccess {
  const ProgressBar* bar;
  const Label* heading;
  std::string name;
  const Button* next;  // nullptr where the stage has none
  std::string nextDescription;
};

std::vector<StageAccess> stagesForAssistiveTechnology(const Form& form);

}  // namespace ui
