#include "ui/gtk_common/caption_measures.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "ui/caption_fit.h"
#include "ui/gtk_common/fonts.h"

// GTK 3's answers to what ThemeFontFit asks: from the widgets' style
// contexts, sizes set as the labels' Pango attributes.
namespace ui::gtk_common::measures {

namespace {

using fit::Area;

// Where a button gives its caption room: inside its border and padding.
Area contentArea(GtkWidget* button, const Rect& rect) {
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder border{};
  GtkBorder padding{};
  gtk_style_context_get_border(style, state, &border);
  gtk_style_context_get_padding(style, state, &padding);
  const int left = border.left + padding.left;
  const int top = border.top + padding.top;
  return {left, top, std::max(1, rect.width - left - border.right - padding.right),
          std::max(1, rect.height - top - border.bottom - padding.bottom)};
}

// Inside the focus line, which the theme draws `outline-offset` pixels
// inside the button's edge (or outside, where that is positive).
Area insideFocusLine(GtkWidget* button, const Rect& rect) {
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  gint offset = 0;
  gtk_style_context_get(style, gtk_style_context_get_state(style), "outline-offset", &offset,
                        nullptr);
  const Area content = contentArea(button, rect);
  const int inset = std::max(0, -offset);
  const Area focus{inset, inset, rect.width - 2 * inset, rect.height - 2 * inset};
  const int left = std::max(content.x, focus.x);
  const int top = std::max(content.y, focus.y);
  const int right = std::min(content.x + content.width, focus.x + focus.width);
  const int bottom = std::min(content.y + content.height, focus.y + focus.height);
  return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

Area areaOf(const PangoRectangle& r) {
  return {r.x, r.y, r.width, r.height};
}

}  // namespace

Area roomFor(const ThemeFontFit::Caption& caption) {
  return caption.button != nullptr
             ? fit::clearOfEdges(insideFocusLine(caption.button, caption.rect))
             : fit::labelBox(caption.rect);
}

// The logical extent first, the ink where that does not show it.
bool fits(const ThemeFontFit::Caption& caption) {
  GtkLabel* label = GTK_LABEL(caption.label);
  PangoLayout* layout = gtk_label_get_layout(label);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  // A label on its own is given what it asks for; within a button it is
  // given the button's inside, and placed as GtkLabel places one line.
  const Area given = caption.button != nullptr ? contentArea(caption.button, caption.rect)
                                               : Area{0, 0, logical.width, logical.height};
  const float xalign = gtk_label_get_xalign(label);
  const float yalign = gtk_label_get_yalign(label);
  const int x = static_cast<int>(std::floor(given.x + static_cast<double>(xalign) *
                                                          (given.width - logical.width))) -
                logical.x;
  const int y = static_cast<int>(
      std::floor(given.y + static_cast<double>(yalign) * (given.height - logical.height)));
  const Area room = roomFor(caption);
  if (fit::inside(std::max(x, given.x - logical.x), y, areaOf(logical), room)) return true;
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  if (ink.width == 0) return true;
  // Within a button, GTK 3's anti-aliasing may shade a row above or below
  // the ink Pango reports: that row must keep clear of the focus line too.
  Area drawn = areaOf(ink);
  if (caption.button != nullptr) drawn = {drawn.x, drawn.y - 1, drawn.width, drawn.height + 2};
  return fit::inside(std::max(x, given.x - logical.x), y, drawn, room);
}

// The style's font size, in points unless it is absolute.
double pixelsOf(GtkWidget* label) {
  GtkStyleContext* style = gtk_widget_get_style_context(label);
  PangoFontDescription* font = nullptr;
  gtk_style_context_get(style, gtk_style_context_get_state(style), GTK_STYLE_PROPERTY_FONT, &font,
                        nullptr);
  double size = static_cast<double>(pango_font_description_get_size(font)) / PANGO_SCALE;
  if (!pango_font_description_get_size_is_absolute(font)) {
    double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(label));
    if (dpi <= 0) dpi = 96;
    size = size * dpi / 72;
  }
  pango_font_description_free(font);
  return size;
}

void setPixels(GtkWidget* label, int pixels) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  gtk_common::setLabelFont(label, font);
  pango_font_description_free(font);
}

// The label's own font again: the one its style gives it.
void ownSize(GtkWidget* label) {
  gtk_label_set_attributes(GTK_LABEL(label), nullptr);
}

}  // namespace ui::gtk_common::measures
