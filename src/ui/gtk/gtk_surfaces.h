#pragma once

namespace ui::gtk {

// The widget name of every form's window; the design's surfaces are bound
// to it.
inline constexpr const char* kFormWidgetName = "chronetta-form";

// The windows' fixed text colours (black scale marks and "Далее", the blue
// "Заново", the green and red result lines) were chosen for light surfaces.
// Under a dark theme, one whose window background is darker than its text,
// the forms keep GTK's own light look instead: its drawing, window
// background, button faces, bar troughs and text colour. Light themes are
// left alone, and so is everything outside the forms (the message boxes).
//
// To be called once before any form is made. Under a light theme it only
// looks up the theme's window colours.
void keepDesignSurfacesUnderDarkTheme();

}  // namespace ui::gtk
