/*
 * Judges by numbers whether the desktop theme's look can stay. formsLook() first compares contrast
 * through keepsContrast(), which tries the fixed text colours on each surface, and then checks the
 * caption's ink. keptInsets() and keepsButtonDrawing() settle the buttons' room and frame
 * separately. Nothing here keeps state, so the functions may be called in any order.
 */
#include "ui/theme_rule.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double luminance(const Rgb& rgb) {
  const auto linear = [](unsigned char channel) {
    const double c = channel / 255.0;
    // In long double: glibc 2.29 gave the double pow a new symbol version,
    // which older systems do not have.
    return c <= 0.03928 ? c / 12.92 : static_cast<double>(std::pow((c + 0.055L) / 1.055L, 2.4L));
  };
  return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}

// No less contrast for any fixed colour on `theme` than on `design`.
bool asLegibleAs(const Rgb& theme, const Rgb& design) {
  for (const Color color : {Color::Black, Color::Green, Color::Red, Color::Blue}) {
    Rgb text{};
    fixedRgb(color, text);
    // The 1e-9 lets contrasts pass that differ by rounding alone.
    if (contrastRatio(text, theme) < contrastRatio(text, design) - 1e-9) return false;
  }
  return true;
}

}  // namespace

double contrastRatio(const Rgb& a, const Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // Lighter over darker, so the order of the arguments does not matter: black and white give 1.05
  // / 0.05 = 21, equal colours 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool keepsContrast(const Surfaces& theme, const Surfaces& design) {
  return asLegibleAs(theme.window, design.window) && asLegibleAs(theme.button, design.button) &&
         asLegibleAs(theme.buttonHover, design.button) && asLegibleAs(theme.trough, design.trough);
}

ButtonInsets keptInsets(const ButtonInsets& theme, const ButtonInsets& design) {
  return {std::min(theme.frameX, design.frameX),
          std::min(theme.frameY, design.frameY),
          std::min(theme.innerLeft, design.innerLeft),
          std::min(theme.innerRight, design.innerRight),
          std::min(theme.innerTop, design.innerTop),
          std::min(theme.innerBottom, design.innerBottom),
          std::min(theme.focusLine, design.focusLine),
          std::min(theme.focusPadding, design.focusPadding)};
}

bool keepsButtonDrawing(const ButtonInsets& theme, const ButtonInsets& design) {
  return theme.frameX <= design.frameX && theme.frameY <= design.frameY;
}

Look formsLook(const Surfaces& theme, const Surfaces& design, int captionInk) {
  if (!keepsContrast(theme, design)) return Look::Design;
  // Without the kInkUnknown test its value, -1, would fall below kLeastCaptionInk and choose the
  // design.
  if (captionInk != kInkUnknown && captionInk < kLeastCaptionInk) return Look::Design;
  return Look::Theme;
}

}  // namespace ui
