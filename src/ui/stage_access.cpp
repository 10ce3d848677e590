#include "ui/stage_access.h"

#include <algorithm>

#include "ui/text.h"

namespace ui {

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

const Button* nextButtonOf(const Form& form, const ProgressBar& bar) {
  const Rect& b = bar.rect();
  for (const auto& control : form.controls()) {
    const auto* button = dynamic_cast<const Button*>(control.get());
    if (button != nullptr && button->rect().top == b.top && button->rect().left >= b.left + b.width)
      return button;
  }
  return nullptr;
}

}  // namespace

std::vector<StageAccess> stagesForAssistiveTechnology(const Form& form) {
  std::vector<StageAccess> stages;
  for (const auto& control : form.controls()) {
    const auto* bar = dynamic_cast<const ProgressBar*>(control.get());
    if (bar == nullptr) continue;
    if (const Label* heading = labelAbove(form, bar->rect(), kHeadingGap, 0))
      stages.push_back({bar, heading, nameOf(*heading), nextButtonOf(form, *bar), {}});
  }
  std::vector<std::string> named;
  for (const StageAccess& stage : stages) named.push_back(stage.name);
  for (StageAccess& stage : stages) {
    if (std::count(named.begin(), named.end(), stage.name) >= 2) {
      if (const Label* section =
              labelAbove(form, stage.heading->rect(), -1, stage.heading->font().pixels))
        stage.name = nameOf(*section) + ". " + stage.name;
    }
    if (stage.next != nullptr) stage.nextDescription = "Завершает этап: " + stage.name;
  }
  return stages;
}

}  // namespace ui
