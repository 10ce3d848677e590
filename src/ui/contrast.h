#pragma once

#include "ui/style.h"

namespace ui {

// Relative luminance as WCAG defines it, from 0 (black) to 1 (white); the
// channels in 0…1.
double relativeLuminance(double red, double green, double blue);

// Whether a theme is dark: its window background darker than its text. The
// windows' fixed text colours were chosen for light surfaces; under such a
// theme the forms keep the toolkit's own light look.
bool themeIsDark(double backgroundLuminance, double textLuminance);

}  // namespace ui
