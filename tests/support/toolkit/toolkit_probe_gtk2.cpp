/*
 * Reads what GTK+ 2 draws from the GtkStyle attached to a widget, and the desktop's own look from
 * the default style. Both go through the same colour conversion, so a widget's value and the
 * theme's can be compared directly. Sizes come from the widget's request, the default screen and
 * the GDK drawable.
 */
#include "toolkit/toolkit_probe.h"

namespace toolkit_probe {

namespace {

// GdkColor channels have 16 bits; the high byte is kept, so 0x80FF becomes 0x80.
ui::Rgb rgbOf(const GdkColor& color) {
  return {static_cast<unsigned char>(color.red >> 8), static_cast<unsigned char>(color.green >> 8),
          static_cast<unsigned char>(color.blue >> 8)};
}

}  // namespace

PangoFontDescription* drawnFont(GtkWidget* text) {
  return pango_font_description_copy(gtk_widget_get_style(text)->font_desc);
}

PangoFontDescription* themeFont() {
  return pango_font_description_copy(gtk_widget_get_default_style()->font_desc);
}

ui::Rgb drawnColour(GtkWidget* text) {
  // The normal state is read whatever state the widget is in, so a disabled label still gives its
  // enabled colour.
  return rgbOf(gtk_widget_get_style(text)->fg[GTK_STATE_NORMAL]);
}

ui::Rgb themeTextColour() {
  return rgbOf(gtk_widget_get_default_style()->fg[GTK_STATE_NORMAL]);
}

ui::Rgb windowBackground(GtkWidget* window) {
  return rgbOf(gtk_widget_get_style(window)->bg[GTK_STATE_NORMAL]);
}

GtkRequisition sizeRequest(GtkWidget* widget) {
  GtkRequisition size{};
  gtk_widget_size_request(widget, &size);
  return size;
}

int screenWidth() {
  return gdk_screen_get_width(gdk_screen_get_default());
}

int screenHeight() {
  return gdk_screen_get_height(gdk_screen_get_default());
}

void windowSize(GdkWindow* window, int* width, int* height) {
  gdk_drawable_get_size(window, width, height);
}

std::string okLabel() {
  return GTK_STOCK_OK;
}

std::string cancelLabel() {
  return GTK_STOCK_CANCEL;
}

std::string labelOf(GtkButton* button) {
  const gchar* label = gtk_button_get_label(button);
  return label != nullptr ? label : "";
}

GdkRectangle captionRoom(GtkWidget*, GtkWidget* caption) {
  // The child is allocated inside the focus line.
  GtkAllocation child{};
  gtk_widget_get_allocation(caption, &child);
  // A child of 40×20 at (10, 5) gives 38×18 at (11, 6).
  return {child.x + 1, child.y + 1, child.width - 2, child.height - 2};
}

}  // namespace toolkit_probe
