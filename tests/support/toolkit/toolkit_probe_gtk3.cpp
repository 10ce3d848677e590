/*
 * Answers the tests' questions about fonts, colours and sizes from GTK 3's style contexts. The
 * theme's font and text colour are read from an unstyled label that is never shown, through the
 * same functions that read a real label, so both sides of a comparison are found alike. A window's
 * background is painted into a small image and read back, and the screen's size is put together
 * from its monitors. GTK must be initialised first, because a window is created and the default
 * display is used.
 */
#include <algorithm>
#include <cstdint>

#include "toolkit/toolkit_probe.h"
#include "ui/gtk3/theme.h"

namespace toolkit_probe {

namespace {

ui::Rgb rgbOf(const GdkRGBA& color) {
  // Channels run from 0 to 1; adding a half rounds to the nearest value, so 0.5 gives 127.5 + 0.5
  // = 128.
  const auto channel = [](double c) { return static_cast<unsigned char>(c * 255 + 0.5); };
  return {channel(color.red), channel(color.green), channel(color.blue)};
}

// The state of a widget as it would be while enabled.
GtkStateFlags enabledState(GtkStyleContext* style) {
  // Only the insensitive flag is cleared; others, such as the backdrop or direction flags, still
  // take part in choosing the colour.
  return static_cast<GtkStateFlags>(gtk_style_context_get_state(style) &
                                    ~GTK_STATE_FLAG_INSENSITIVE);
}

// A label in a window of the forms' kind, unstyled.
GtkWidget* plainLabel() {
  // Built at the first call and kept for the rest of the process, so later calls share one label.
  // The window carries the forms' widget name so that style rules selecting that name reach the
  // label as they do in a real form.
  static GtkWidget* label = [] {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window, port::kFormWidgetName);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), fixed);
    GtkWidget* made = gtk_label_new("");
    gtk_fixed_put(GTK_FIXED(fixed), made, 0, 0);
    return made;
  }();
  return label;
}

}  // namespace

PangoFontDescription* drawnFont(GtkWidget* text) {
  GtkStyleContext* style = gtk_widget_get_style_context(text);
  PangoFontDescription* font = nullptr;
  // The style context hands out a newly allocated description, which the merge below may change
  // and the caller frees.
  gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_FONT, &font,
                        nullptr);
  // A label's own font, over its style's.
  if (PangoAttrList* attributes = gtk_label_get_attributes(GTK_LABEL(text))) {
    // A new iterator stands at the first range of the text, so a font set only on a later part is
    // not seen. The merge replaces the fields which the label's own font sets and leaves the
    // style's value in the rest: a font giving only a size keeps the theme's family.
    PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
    if (PangoAttribute* own = pango_attr_iterator_get(it, PANGO_ATTR_FONT_DESC))
      pango_font_description_merge(font, reinterpret_cast<PangoAttrFontDesc*>(own)->desc, TRUE);
    pango_attr_iterator_destroy(it);
  }
  return font;
}

PangoFontDescription* themeFont() {
  return drawnFont(plainLabel());
}

ui::Rgb drawnColour(GtkWidget* text) {
  GtkStyleContext* style = gtk_widget_get_style_context(text);
  GdkRGBA color{};
  gtk_style_context_get_color(style, enabledState(style), &color);
  return rgbOf(color);
}

ui::Rgb themeTextColour() {
  return drawnColour(plainLabel());
}

ui::Rgb windowBackground(GtkWidget* window) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
  cairo_t* cr = cairo_create(surface);
  // Painting takes in whatever the style uses as its background, an image or gradient as well as a
  // plain colour; the first pixel stands for the whole.
  gtk_render_background(gtk_widget_get_style_context(window), cr, 0, 0, 4, 4);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // An RGB24 pixel is a 32-bit word in native byte order with red in bits 16 to 23, so reading it
  // whole and shifting works on either byte order. The surface owns this memory and must outlive
  // the read.
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const ui::Rgb rgb{static_cast<unsigned char>(*pixel >> 16),
                    static_cast<unsigned char>(*pixel >> 8), static_cast<unsigned char>(*pixel)};
  cairo_surface_destroy(surface);
  return rgb;
}

GtkRequisition sizeRequest(GtkWidget* widget) {
  GtkRequisition size{};
  gtk_widget_get_preferred_size(widget, &size, nullptr);
  return size;
}

int screenWidth() {
  GdkRectangle all{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    // The union grows a box that starts at the origin: monitors 1920 and 1280 wide, side by side,
    // give 3200.
    gdk_rectangle_union(&all, &area, &all);
  }
  return all.width;
}

int screenHeight() {
  GdkRectangle all{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    gdk_rectangle_union(&all, &area, &all);
  }
  return all.height;
}

void windowSize(GdkWindow* window, int* width, int* height) {
  *width = gdk_window_get_width(window);
  *height = gdk_window_get_height(window);
}

std::string okLabel() {
  // Looked up in GTK's own catalogue, so the label follows the locale; without a translation the
  // text itself comes back, with its mnemonic underscore.
  return g_dgettext("gtk30", "_OK");
}

std::string cancelLabel() {
  return g_dgettext("gtk30", "_Cancel");
}

std::string labelOf(GtkButton* button) {
  const gchar* label = gtk_button_get_label(button);
  return label != nullptr ? label : "";
}

GdkRectangle captionRoom(GtkWidget* button, GtkWidget*) {
  // The theme draws the focus line just inside `outline-offset` pixels in
  // from the button's edge; the caption keeps inside its border and padding
  // too, and a pixel clear of both.
  GtkAllocation at{};
  gtk_widget_get_allocation(button, &at);
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder border{};
  GtkBorder padding{};
  gint offset = 0;
  gtk_style_context_get_border(style, state, &border);
  gtk_style_context_get_padding(style, state, &padding);
  gtk_style_context_get(style, state, "outline-offset", &offset, nullptr);
  // A negative offset moves the outline inwards, so -3 becomes 3, while an outline on or outside
  // the edge takes no room. With a border of 1 and padding of 4, the side's margin is max(5, 3) +
  // 1 = 6.
  const int focus = std::max(0, -offset);
  const int left = std::max(border.left + padding.left, focus) + 1;
  const int top = std::max(border.top + padding.top, focus) + 1;
  const int right = std::max(border.right + padding.right, focus) + 1;
  const int bottom = std::max(border.bottom + padding.bottom, focus) + 1;
  return {at.x + left, at.y + top, at.width - left - right, at.height - top - bottom};
}

}  // namespace toolkit_probe
