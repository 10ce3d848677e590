/*
 * Drives a timed stage: each tick moves its bar, and the one that fills it stops the timer.
 */
#include "stages/stage.h"

namespace stages {

bool advance(ui::ProgressBar& bar, ui::Timer& timer) {
  bar.setPosition(bar.position() + 1);
  if (bar.position() != bar.max()) return false;
  timer.setEnabled(false);
  return true;
}

void step(ui::ProgressBar& bar, ui::Timer& timer, ui::Button& next) {
  if (advance(bar, timer)) next.setEnabled(true);
}

}  // namespace stages
