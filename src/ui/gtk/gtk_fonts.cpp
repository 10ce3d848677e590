#include "ui/gtk/gtk_fonts.h"

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace ui::gtk {

namespace {

// Where a designed face is missing, the face that comes closest to it in
// width and height, before fontconfig's default.
std::string withFallback(const std::string& face) {
  return face == "Tahoma" ? "Tahoma,DejaVu Sans Condensed" : face;
}

// The sizes each face has been laid out in so far. Pango keeps every size it
// has loaded, but loading one goes through all of fontconfig's rules and
// costs as much as laying out a dozen captions: a size is best loaded only
// to be drawn in.
std::set<int>& sizesLoaded(const Font& font) {
  static std::map<std::pair<std::string, bool>, std::set<int>> loaded;
  return loaded[{font.face, font.bold}];
}

// Text grows with the size of its face, give or take the hinting, which
// rounds each advance to whole pixels: a width estimated from another size
// is taken to be off by up to this much.
constexpr double kEstimateSlack = 1.03;

int widthAt(PangoLayout* layout, PangoFontDescription* description, int pixels) {
  pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  return width;
}

// The size to measure first: the designed one, unless the text laid out in
// a size of its face that is loaded already shows that it plainly runs too
// wide; then the largest size that may fit.
int firstSizeToTry(GtkWidget* label, const Font& font, const std::string& text, int width,
                   int least) {
  const std::set<int>& loaded = sizesLoaded(font);
  if (loaded.empty() || loaded.contains(font.pixels)) return font.pixels;
  const auto above = loaded.upper_bound(font.pixels);
  int reference = above != loaded.end() ? *above : *std::prev(above);
  if (above != loaded.begin() && above != loaded.end() &&
      font.pixels - *std::prev(above) < *above - font.pixels) {
    reference = *std::prev(above);
  }
  PangoLayout* probe = gtk_widget_create_pango_layout(label, text.c_str());
  PangoFontDescription* description = descriptionOf(font);
  const double perPixel = static_cast<double>(widthAt(probe, description, reference)) / reference;
  pango_font_description_free(description);
  g_object_unref(probe);
  int pixels = font.pixels;
  while (pixels > least && perPixel * pixels > width * kEstimateSlack) --pixels;
  return pixels;
}

}  // namespace

PangoFontDescription* descriptionOf(const Font& font) {
  PangoFontDescription* description = pango_font_description_new();
  if (!font.face.empty())
    pango_font_description_set_family(description, withFallback(font.face).c_str());
  if (font.pixels > 0)
    pango_font_description_set_absolute_size(description, font.pixels * PANGO_SCALE);
  if (font.bold) pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
  return description;
}

// A label's first caption should keep to its designed width. Drawn in a
// fallback face it may come out wider and run into its neighbours; its font
// is then made smaller, a whole pixel at a time (hinted glyphs do not scale
// evenly), by no more than 15 %.
//
// Measured on the label as it sits in its window, with its style, font and
// the screen's font options, on the layout GTK keeps to draw it, so that no
// caption is laid out twice; a caption changed meanwhile is measured apart.
void fitToWidth(GtkWidget* label, const Font& font, const std::string& text, int width) {
  if (font.pixels <= 0 || width <= 0 || text.empty()) return;
  gtk_widget_ensure_style(label);
  const int least = static_cast<int>(std::ceil(font.pixels * 0.85));
  int pixels = firstSizeToTry(label, font, text, width, least);
  PangoFontDescription* description = descriptionOf(font);
  PangoLayout* apart = text == gtk_label_get_text(GTK_LABEL(label))
                           ? nullptr
                           : gtk_widget_create_pango_layout(label, text.c_str());
  int labelPixels = font.pixels;  // the size the label's own layout has
  const auto measure = [&] {
    sizesLoaded(font).insert(pixels);
    if (apart != nullptr) return widthAt(apart, description, pixels);
    if (pixels != labelPixels) {
      pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
      gtk_widget_modify_font(label, description);  // GTK lays the label out anew
      labelPixels = pixels;
    }
    int measured = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label)), &measured, nullptr);
    return measured;
  };
  while (measure() > width && pixels > least) --pixels;
  if (apart != nullptr) {
    if (pixels != font.pixels) gtk_widget_modify_font(label, description);
    g_object_unref(apart);
  }
  pango_font_description_free(description);
}

}  // namespace ui::gtk
