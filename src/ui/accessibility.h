#pragma once

#include <string>
#include <vector>

#include "ui/form.h"

// What a screen reader is told beyond the captions, worked out from a form's
// controls alone: each port only hands these texts to its toolkit's
// accessibility layer.
namespace ui::access {

// How often, in seconds of a stage, its spoken time moves on: a screen
// reader speaks a changed description of the control that has the focus.
inline constexpr int kTimeStepSeconds = 10;

// One stage of a form: its bar, the heading right above it, its Next button
// (none for the last stage) and its timer.
struct Stage {
  const ProgressBar* bar = nullptr;
  const Label* heading = nullptr;
  // The section heading above, where two stages share a heading.
  const Label* section = nullptr;
  const Button* next = nullptr;
  const Timer* timer = nullptr;
  std::string name;  // the heading as one line without its colon
};

// The form's stages in the order of its bars. The form describes each stage
// as its bar followed by its timer, so the n-th timer is the n-th bar's.
std::vector<Stage> stagesOf(const Form& form);

// The name of a stage's bar: its headings as the labels it is labelled by
// read, section first, each as one line without its colon, joined by a
// space. A screen reader reads a control's labels and then its name unless
// the name is redundant to them, and Orca 3.38 takes it as redundant only
// where the labels start with it: so the headings are said once.
std::string barName(const Stage& stage);

// "M:SS из M:SS": `elapsed` of `length`, in whole seconds.
std::string timeOf(int elapsedSeconds, int lengthSeconds);

// The time of a stage whose bar stands at `position`, for its bar: "0:36 из
// 2:00", and once the bar is full "2:00 из 2:00, время вышло".
std::string stageTime(const Stage& stage, int position);
// The same after the stage's name, for its Next button.
std::string stageStatus(const Stage& stage, int position);
// Which step of kTimeStepSeconds the position falls in; a full bar is a step
// of its own. The spoken texts change only with it.
int timeStep(const Stage& stage, int position);

// The form's section headings: what the window holds.
std::string formDescription(const Form& form);
// The button a screen reader lands on as the window opens, which carries
// formDescription: the first enabled button of the tab chain as the form is
// built (where the window's first focus goes); nullptr when none is.
// Every screen reader speaks the focused control's description, whereas some
// leave out a window's own as it activates.
const Button* openingButton(const Form& form);

// The lines of a box's details as one text, one a line.
std::string linesOf(const std::vector<std::string>& lines);

}  // namespace ui::access
