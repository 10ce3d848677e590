#include "ui/accessibility.h"

#include <algorithm>
#include <cstdio>

#include "ui/text.h"

namespace ui::access {

namespace {

// How far above a bar its heading's rectangle may end, in pixels.
constexpr int kHeadingGap = 8;

bool overlapsHorizontally(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width;
}

// The nearest label above `below` that overlaps it horizontally, ending at
// most `gap` pixels above it (any distance when `gap` is negative), whose
// font is larger than `thanPixels`.
const Label* labelAbove(const Form& form, const Rect& below, int gap, int thanPixels) {
  const Label* best = nullptr;
  for (const auto& control : form.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label == nullptr || label->font().pixels <= thanPixels) continue;
    const Rect& l = label->rect();
    const int bottom = l.top + l.height;
    const bool above = bottom <= below.top && (gap < 0 || bottom >= below.top - gap);
    if (above && overlapsHorizontally(l, below) &&
        (best == nullptr || bottom > best->rect().top + best->rect().height))
      best = label;
  }
  return best;
}

// A heading as a name: one line, without the colon that leads to its bar.
std::string nameOf(const Label& heading) {
  std::string name = normaliseLineBreaks(heading.caption());
  for (char& c : name) {
    if (c == '\n') c = ' ';
  }
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

// The stage's Next button: level with its bar, right of it.
const Button* nextButtonOf(const Form& form, const ProgressBar& bar) {
  const Rect& b = bar.rect();
  for (const auto& control : form.controls()) {
    const auto* button = dynamic_cast<const Button*>(control.get());
    if (button != nullptr && button->rect().top == b.top && button->rect().left >= b.left + b.width)
      return button;
  }
  return nullptr;
}

int lengthSeconds(const Stage& stage) {
  const long long ms =
      static_cast<long long>(stage.bar->max() - stage.bar->min()) * stage.timer->interval();
  return static_cast<int>(ms / 1000);
}

int elapsedSeconds(const Stage& stage, int position) {
  const long long ms =
      static_cast<long long>(position - stage.bar->min()) * stage.timer->interval();
  return static_cast<int>(ms / 1000);
}

}  // namespace

std::vector<Stage> stagesOf(const Form& form) {
  std::vector<Stage> stages;
  std::size_t timer = 0;
  for (const auto& control : form.controls()) {
    const auto* bar = dynamic_cast<const ProgressBar*>(control.get());
    if (bar == nullptr) continue;
    const Timer* ticks = timer < form.timers().size() ? form.timers()[timer].get() : nullptr;
    ++timer;
    const Label* heading = labelAbove(form, bar->rect(), kHeadingGap, 0);
    if (heading == nullptr || ticks == nullptr) continue;
    stages.push_back({bar, heading, nullptr, nextButtonOf(form, *bar), ticks, nameOf(*heading)});
  }
  // Two stages with the same heading are told apart by their sections of
  // the interview: the nearest heading in a larger font above each.
  std::vector<std::string> named;
  for (const Stage& stage : stages) named.push_back(stage.name);
  for (Stage& stage : stages) {
    if (std::count(named.begin(), named.end(), stage.name) < 2) continue;
    stage.section = labelAbove(form, stage.heading->rect(), -1, stage.heading->font().pixels);
    if (stage.section != nullptr) stage.name = nameOf(*stage.section) + ". " + stage.name;
  }
  return stages;
}

std::string barName(const Stage& stage) {
  if (stage.section == nullptr) return nameOf(*stage.heading);
  return nameOf(*stage.section) + " " + nameOf(*stage.heading);
}

std::string timeOf(int elapsedSeconds, int lengthSeconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%d:%02d из %d:%02d", elapsedSeconds / 60, elapsedSeconds % 60,
                lengthSeconds / 60, lengthSeconds % 60);
  return text;
}

std::string stageTime(const Stage& stage, int position) {
  std::string time = timeOf(elapsedSeconds(stage, position), lengthSeconds(stage));
  if (position >= stage.bar->max()) time += ", время вышло";
  return time;
}

std::string stageStatus(const Stage& stage, int position) {
  return stage.name + ": " + stageTime(stage, position);
}

int timeStep(const Stage& stage, int position) {
  if (position >= stage.bar->max()) return -1;
  return elapsedSeconds(stage, position) / kTimeStepSeconds;
}

std::string formDescription(const Form& form) {
  // Section headings stand out in the largest font of the form's labels.
  int largest = 0;
  for (const auto& control : form.controls()) {
    if (const auto* label = dynamic_cast<const Label*>(control.get()))
      largest = std::max(largest, label->font().pixels);
  }
  std::vector<std::string> headings;
  for (const auto& control : form.controls()) {
    const auto* label = dynamic_cast<const Label*>(control.get());
    if (label != nullptr && largest > 0 && label->font().pixels == largest)
      headings.push_back(nameOf(*label));
  }
  std::string description;
  for (const std::string& heading : headings) {
    if (!description.empty()) description += "; ";
    description += heading;
  }
  return description;
}

const Button* openingButton(const Form& form) {
  for (const Button* button : form.tabChain()) {
    if (button->enabled()) return button;
  }
  return nullptr;
}

std::string linesOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace ui::access
