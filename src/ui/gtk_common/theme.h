#pragma once

// The forms' look as the theme rule (ui/theme_rule.h) gives it: each port
// defines these in its theme.cpp, through its own kind of style (GTK+ 2's rc
// styles, GTK 3's CSS).
namespace ui::gtk_common {

// The forms' own style and the rule's first answer: once, before any form is
// made. Everything outside the forms (the message boxes) keeps the theme.
void installFormStyle();

// Asks the rule again once "Далее" is fitted, with the ink its caption got.
// Returns true when the forms take the design's look only now: every form's
// window, shown or not, is styled anew, and the caption should be fitted
// again.
bool recheckWithCaptionInk(int ink);

}  // namespace ui::gtk_common
