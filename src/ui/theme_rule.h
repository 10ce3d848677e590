#pragma once

#include "ui/style.h"

namespace ui {

// When the forms keep the desktop theme's look, and when they take the
// design's: GTK's own light look, whose surfaces the fixed text colours were
// chosen for and whose buttons leave "Далее" its room. The rule is the same
// for every toolkit; a backend reads the theme's values, asks the rule, and
// turns its answer into styles.

// The surfaces that text in the fixed colours stands on.
struct Surfaces {
  Rgb window;       // labels stand on it
  Rgb button;       // an enabled button's face
  Rgb buttonHover;  // the same under the pointer
  Rgb trough;       // a bar's empty part, the darker of the colours it is drawn in
};

// What a button puts between its edge and its caption, in pixels.
struct ButtonInsets {
  int frameX = 0, frameY = 0;  // the frame's thickness on each side
  int innerLeft = 0, innerRight = 0, innerTop = 0, innerBottom = 0;  // padding
  int focusLine = 0, focusPadding = 0;                               // on each side
};

// "Далее" is never drawn with less ink than this from its highest pixel to
// its lowest (it has 11 at 96 dpi under GTK's own look).
inline constexpr int kLeastCaptionInk = 9;

// The contrast of two colours as WCAG defines it, from 1 to 21.
double contrastRatio(const Rgb& a, const Rgb& b);

// Whether every fixed text colour (black, green, red, blue) has at least as
// much contrast on each of the theme's surfaces as on the design's. The face
// under the pointer is held to the design's resting face.
bool keepsContrast(const Surfaces& theme, const Surfaces& design);

// The buttons' insets under the theme: its own, except that none takes more
// room than the design's does.
ButtonInsets keptInsets(const ButtonInsets& theme, const ButtonInsets& design);

// Whether the buttons keep the theme's drawing under keptInsets(): where its
// frame is thicker than the design's, the frame it draws would run into the
// caption, and the buttons are drawn as GTK draws its own, in the theme's
// colours.
bool keepsButtonDrawing(const ButtonInsets& theme, const ButtonInsets& design);

enum class Look { Theme, Design };

// The rule. The theme's look is kept, with the insets keptInsets() gives,
// while its surfaces keep the fixed colours' contrast and "Далее", fitted
// into those insets, has at least kLeastCaptionInk pixels of ink; else the
// forms take the design's look: its surfaces, drawing and room. A backend
// asks first with the ink unknown, before it fits the captions into the kept
// insets, and asks again only where fitting could not keep
// kLeastCaptionInk, with the less ink the caption would need.
inline constexpr int kInkUnknown = -1;
Look formsLook(const Surfaces& theme, const Surfaces& design, int captionInk = kInkUnknown);

}  // namespace ui
