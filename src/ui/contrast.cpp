/*
 * Reduces a colour to one luminance and compares two of them to tell a dark theme from a light
 * one.
 */
#include "ui/contrast.h"

#include <cmath>

namespace ui {

double relativeLuminance(double red, double green, double blue) {
  const auto linear = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

bool themeIsDark(double backgroundLuminance, double textLuminance) {
  // Equal luminances count as light.
  return backgroundLuminance < textLuminance;
}

}  // namespace ui
