#include "ui/gtk/gtk_theme_fit.h"

#include <algorithm>
#include <cmath>

#include "ui/caption_fit.h"
#include "ui/gtk/gtk_surfaces.h"
#include "ui/theme_rule.h"

namespace ui::gtk {

namespace {

// The fitting rules both toolkits follow.
using fit::Area;
using fit::clearOfEdges;
using fit::kLeastPixels;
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

// Where a caption's text must stay.
Area roomFor(const ThemeFontFit::Caption& caption) {
  return caption.button != nullptr ? clearOfEdges(childArea(caption.button, caption.rect))
                                   : labelBox(caption.rect);
}

bool inside(const PangoRectangle& r, int x, int y, const Area& box) {
  return fit::inside(x, y, {r.x, r.y, r.width, r.height}, box);
}

// Whether the caption's text, laid out as GTK will draw it, stays inside its
// box. The layout is the label's own, the one GTK draws; its ink (the pixels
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

// The size of the label's font in pixels.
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

// A size worth trying next for a caption that does not fit at `pixels`.
int smallerFor(const ThemeFontFit::Caption& caption, double pixels) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(caption.label)), &ink, nullptr);
  return fit::smallerSize(ink.width, ink.height, roomFor(caption), pixels);
}

int inkHeight(GtkWidget* label) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, nullptr);
  return ink.height;
}

// The least ink height of the group's captions.
int leastInk(const std::vector<ThemeFontFit::Caption>& group) {
  int least = inkHeight(group.front().label);
  for (const auto& caption : group) least = std::min(least, inkHeight(caption.label));
  return least;
}

void setPixels(const std::vector<ThemeFontFit::Caption>& group, int pixels) {
  for (const auto& caption : group) setPixels(caption.label, pixels);
}

// The group at the smallest size above `tooSmall` and below `before` at
// which every caption has `ink` pixels of ink; else back at `before` (the
// desktop's own size when `ownSize`). Returns the size.
double smallestWithInk(const std::vector<ThemeFontFit::Caption>& group, int tooSmall, double before,
                       bool ownSize, int ink) {
  for (int size = tooSmall + 1; size < before; ++size) {
    setPixels(group, size);
    if (leastInk(group) >= ink) return size;
  }
  for (const auto& caption : group) {
    if (ownSize) {
      gtk_widget_modify_font(caption.label, nullptr);
    } else {
      setPixels(caption.label, static_cast<int>(before));
    }
  }
  return before;
}

// Fits the group; with `inkFloor`, never to a size at which a caption has
// less ink from its top to its bottom. Returns false when a caption would
// fit only below that floor: the group is then drawn at the smallest size
// with that much ink.
bool fitGroup(const std::vector<ThemeFontFit::Caption>& group, int inkFloor) {
  if (group.empty()) return true;
  for (const auto& caption : group) {
    if (caption.button != nullptr) gtk_widget_ensure_style(caption.button);
    gtk_widget_ensure_style(caption.label);
  }
  double pixels = pixelsOf(group.front().label);
  bool ownSize = true;
  bool atInkFloor = false;
  for (std::size_t checked = 0; checked < group.size();) {
    const auto& caption = group[checked];
    if (fits(caption)) {
      ++checked;
      continue;
    }
    if (atInkFloor) return false;
    if (pixels <= kLeastPixels) {
      ++checked;
      continue;
    }
    // Smaller for all: those checked already are measured again.
    const int next = smallerFor(caption, pixels);
    setPixels(group, next);
    if (inkFloor > 0 && leastInk(group) < inkFloor) {
      pixels = smallestWithInk(group, next, pixels, ownSize, inkFloor);
      atInkFloor = true;
    } else {
      pixels = next;
    }
    ownSize = false;
    checked = 0;
  }
  return true;
}

}  // namespace

void ThemeFontFit::fit() {
  fitGroup(labels_, 0);
  // The buttons' captions are "Далее". Where it fits only with less ink than
  // the least, the theme rule decides again, and under the design's look it
  // is fitted anew from the desktop's size.
  if (!fitGroup(buttons_, kLeastCaptionInk) && recheckWithCaptionInk(kLeastCaptionInk - 1)) {
    for (const auto& caption : buttons_) gtk_widget_modify_font(caption.label, nullptr);
    fitGroup(buttons_, kLeastCaptionInk);
  }
  labels_.clear();
  buttons_.clear();
}

}  // namespace ui::gtk
