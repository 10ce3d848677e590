#include "ui/gtk_common/caption_measures.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "ui/caption_fit.h"

// GTK+ 2's answers to what ThemeFontFit asks: from the widgets' GtkStyle and
// style properties, sizes set with gtk_widget_modify_font.
namespace ui::gtk_common::measures {

namespace {

// The fitting rules both toolkits follow.
using fit::Area;
using fit::clearOfEdges;
using fit::labelBox;

// Where a button allocates its child, as GtkButton does: inside the border,
// the theme's frame (x/ythickness) and inner border, the default border of a
// button that can be the default, and the focus line with its padding.
Area childArea(GtkWidget* button, const Rect& rect) {
  GtkStyle* style = gtk_widget_get_style(button);
  GtkBorder* innerSet = nullptr;
  GtkBorder* defaultSet = nullptr;
  gint focusWidth = 0;
  gint focusPad = 0;
  gtk_widget_style_get(button, "inner-border", &innerSet, "default-border", &defaultSet,
                       "focus-line-width", &focusWidth, "focus-padding", &focusPad, nullptr);
  const GtkBorder inner = innerSet != nullptr ? *innerSet : GtkBorder{1, 1, 1, 1};
  const GtkBorder byDefault = defaultSet != nullptr ? *defaultSet : GtkBorder{1, 1, 1, 1};
  gtk_border_free(innerSet);
  gtk_border_free(defaultSet);
  const int border = static_cast<int>(gtk_container_get_border_width(GTK_CONTAINER(button)));
  Area area{border + inner.left + style->xthickness, border + inner.top + style->ythickness,
            rect.width - 2 * (border + style->xthickness) - inner.left - inner.right,
            rect.height - 2 * (border + style->ythickness) - inner.top - inner.bottom};
  if (gtk_widget_get_can_default(button)) {
    area = {area.x + byDefault.left, area.y + byDefault.top,
            area.width - byDefault.left - byDefault.right,
            area.height - byDefault.top - byDefault.bottom};
  }
  if (gtk_widget_get_can_focus(button)) {
    const int focus = focusWidth + focusPad;
    area = {area.x + focus, area.y + focus, area.width - 2 * focus, area.height - 2 * focus};
  }
  area.width = std::max(1, area.width);
  area.height = std::max(1, area.height);
  return area;
}

bool inside(const PangoRectangle& r, int x, int y, const Area& box) {
  return fit::inside(x, y, {r.x, r.y, r.width, r.height}, box);
}

}  // namespace

Area roomFor(const ThemeFontFit::Caption& caption) {
  return caption.button != nullptr ? clearOfEdges(childArea(caption.button, caption.rect))
                                   : labelBox(caption.rect);
}

// The layout is the label's own, the one GTK draws; its ink (the pixels
// the glyphs cover) is measured only when the logical extent does not
// already show that it fits.
bool fits(const ThemeFontFit::Caption& caption) {
  GtkLabel* label = GTK_LABEL(caption.label);
  PangoLayout* layout = gtk_label_get_layout(label);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  gint xpad = 0;
  gint ypad = 0;
  gfloat xalign = 0;
  gfloat yalign = 0;
  gtk_misc_get_padding(GTK_MISC(label), &xpad, &ypad);
  gtk_misc_get_alignment(GTK_MISC(label), &xalign, &yalign);
  const int wanted = logical.width + 2 * xpad;
  const int tall = logical.height + 2 * ypad;
  // A label on its own is given what it asks for; within a button it is
  // given the button's inside.
  const Area given = caption.button != nullptr ? childArea(caption.button, caption.rect)
                                               : Area{0, 0, wanted, tall};
  const Area box = caption.button != nullptr ? clearOfEdges(given) : labelBox(caption.rect);
  // Where GtkLabel places a single line in what it is given.
  const auto offset = [](int start, int pad, gfloat align, int room) {
    return static_cast<int>(std::floor(start + pad + static_cast<double>(align) * room));
  };
  const int x =
      std::max(offset(given.x, xpad, xalign, given.width - wanted), given.x + xpad) - logical.x;
  const int y = offset(given.y, ypad, yalign, given.height - tall);
  if (inside(logical, x, y, box)) return true;
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  return ink.width == 0 || inside(ink, x, y, box);
}

// The style's font size, in points unless it is absolute.
double pixelsOf(GtkWidget* label) {
  const PangoFontDescription* font = gtk_widget_get_style(label)->font_desc;
  const double size = static_cast<double>(pango_font_description_get_size(font)) / PANGO_SCALE;
  if (pango_font_description_get_size_is_absolute(font)) return size;
  double dpi = pango_cairo_context_get_resolution(gtk_widget_get_pango_context(label));
  if (dpi <= 0) dpi = 96;
  return size * dpi / 72;
}

void setPixels(GtkWidget* label, int pixels) {
  PangoFontDescription* font = pango_font_description_copy(gtk_widget_get_style(label)->font_desc);
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  gtk_widget_modify_font(label, font);  // GTK lays the label out anew
  pango_font_description_free(font);
}

// The label's own font again: its style's.
void ownSize(GtkWidget* label) {
  gtk_widget_modify_font(label, nullptr);
}

}  // namespace ui::gtk_common::measures
