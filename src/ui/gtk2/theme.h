#pragma once

#include "ui/gtk_common/form_name.h"

namespace ui::gtk {

using gtk_common::kFormWidgetName;

// The forms follow the theme rule (ui/theme_rule.h): the theme's look where
// its window, button faces and bar troughs keep the fixed text colours' (black
// "Далее" and scale marks, the blue "Заново", green and red lines and
// buttons) contrast; else GTK's own light look: its drawing, window
// background, button faces, bar troughs and text colour. Under a kept theme
// the buttons' frame, padding and focus line take no more room than under
// GTK's own look. Everything outside the forms (the message boxes) keeps the
// theme.
//
// To be called once before any form is made, after the buttons' own style is
// installed. It reads the theme's styles for the forms' window, buttons and
// bars, and parses rc styles only where the theme needs them.
void followThemeRule();

// Asks the rule again once "Далее" is fitted, with the ink its caption got.
// Returns true when the forms took the design's look only now: their widgets
// are styled anew, and the caption should be fitted again.
bool recheckWithCaptionInk(int ink);

}  // namespace ui::gtk
