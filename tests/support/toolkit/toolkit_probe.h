#pragma once

// What the tests of the real toolkit read from its widgets, for the port
// this build is made with: the same tests run against GTK+ 2 and GTK 3.

#include <gtk/gtk.h>

#include <string>

#include "ui/style.h"

#if defined(CHRONETTA_TOOLKIT_GTK3)
#include "ui/gtk3/backend.h"
#include "ui/gtk3/form.h"
namespace port = ui::gtk3;
#else
#include "ui/gtk2/backend.h"
#include "ui/gtk2/form.h"
namespace port = ui::gtk2;
#endif

namespace toolkit_probe {

// Whether this build's port is GTK 3.
constexpr bool kGtk3 =
#if defined(CHRONETTA_TOOLKIT_GTK3)
    true;
#else
    false;
#endif

// The font a widget's text is drawn in, and the desktop's; free them with
// pango_font_description_free.
PangoFontDescription* drawnFont(GtkWidget* text);
PangoFontDescription* themeFont();

// The colour a label's text is drawn in while it is enabled, and the
// desktop's text colour in the forms.
ui::Rgb drawnColour(GtkWidget* text);
ui::Rgb themeTextColour();

// The colour a form's window paints its background in.
ui::Rgb windowBackground(GtkWidget* window);

// The size a widget asks for.
GtkRequisition sizeRequest(GtkWidget* widget);

// The default screen's size in logical pixels.
int screenWidth();
int screenHeight();

// A GDK window's size in logical pixels.
void windowSize(GdkWindow* window, int* width, int* height);

// The labels of a box's OK and Cancel buttons, as the port gives them (the
// GTK+ 2 build's stock items, GTK 3's own labels), and a button's.
std::string okLabel();
std::string cancelLabel();
std::string labelOf(GtkButton* button);

// Where the text of a button's caption must stay, in the button's parent's
// coordinates: inside the button, a pixel clear of the focus line.
GdkRectangle captionRoom(GtkWidget* button, GtkWidget* caption);

}  // namespace toolkit_probe
