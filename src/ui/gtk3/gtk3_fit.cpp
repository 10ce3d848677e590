#include "ui/gtk3/gtk3_fit.h"

#include <algorithm>
#include <cmath>

#include "ui/caption_fit.h"
#include "ui/gtk3/gtk3_css.h"
#include "ui/gtk_common/fonts.h"
#include "ui/theme_rule.h"

namespace ui::gtk3 {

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

Area roomFor(const ThemeFontFit::Caption& caption) {
  return caption.button != nullptr
             ? fit::clearOfEdges(insideFocusLine(caption.button, caption.rect))
             : fit::labelBox(caption.rect);
}

Area areaOf(const PangoRectangle& r) {
  return {r.x, r.y, r.width, r.height};
}

// Whether the caption's text, laid out as GTK will draw it, stays inside its
// room: the logical extent first, the ink where that does not show it.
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

// The size of the label's font in pixels, as its style gives it.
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

// Back to the desktop's own size.
void ownSize(const std::vector<ThemeFontFit::Caption>& group) {
  for (const auto& caption : group) gtk_label_set_attributes(GTK_LABEL(caption.label), nullptr);
}

// The group at the smallest size above `tooSmall` and below `before` at
// which every caption has `ink` pixels of ink; else back at `before` (the
// desktop's own size when `wasOwn`). Returns the size.
double smallestWithInk(const std::vector<ThemeFontFit::Caption>& group, int tooSmall, double before,
                       bool wasOwn, int ink) {
  for (int size = tooSmall + 1; size < before; ++size) {
    setPixels(group, size);
    if (leastInk(group) >= ink) return size;
  }
  if (wasOwn) {
    ownSize(group);
  } else {
    setPixels(group, static_cast<int>(before));
  }
  return before;
}

// Fits the group; with `inkFloor`, never to a size at which a caption has
// less ink from its top to its bottom. Returns false when a caption would
// fit only below that floor: the group is then drawn at the smallest size
// with that much ink.
bool fitGroup(const std::vector<ThemeFontFit::Caption>& group, int inkFloor) {
  if (group.empty()) return true;
  double pixels = pixelsOf(group.front().label);
  bool atOwnSize = true;
  bool atInkFloor = false;
  for (std::size_t checked = 0; checked < group.size();) {
    const auto& caption = group[checked];
    if (fits(caption)) {
      ++checked;
      continue;
    }
    if (atInkFloor) return false;
    if (pixels <= fit::kLeastPixels) {
      ++checked;
      continue;
    }
    // Smaller for all: those checked already are measured again.
    const int next = smallerFor(caption, pixels);
    setPixels(group, next);
    if (inkFloor > 0 && leastInk(group) < inkFloor) {
      pixels = smallestWithInk(group, next, pixels, atOwnSize, inkFloor);
      atInkFloor = true;
    } else {
      pixels = next;
    }
    atOwnSize = false;
    checked = 0;
  }
  return true;
}

}  // namespace

void ThemeFontFit::fit(GtkWidget* window) {
  fitGroup(labels_, 0);
  // The buttons' captions are "Далее". Where it fits only with less ink than
  // the least, the theme rule decides again, and under the design's look it
  // is fitted anew from the desktop's size.
  if (!fitGroup(buttons_, kLeastCaptionInk) &&
      recheckWithCaptionInk(window, kLeastCaptionInk - 1)) {
    ownSize(buttons_);
    fitGroup(buttons_, kLeastCaptionInk);
  }
  labels_.clear();
  buttons_.clear();
}

}  // namespace ui::gtk3
