#pragma once

#include "ui/button.h"
#include "ui/progress_bar.h"
#include "ui/timer.h"

namespace stages {

// One tick of a counting stage: the bar advances by one; once it is full
// the stage's timer stops. Returns whether the bar is now full, so the
// caller can enable the stage's Next button or end the interview.
bool advance(ui::ProgressBar& bar, ui::Timer& timer);

// The whole step of a stage with a Next button.
void step(ui::ProgressBar& bar, ui::Timer& timer, ui::Button& next);

}  // namespace stages
