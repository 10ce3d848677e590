#include "ui/gtk_common/fonts.h"

#include <pango/pangofc-font.h>

#include FT_ADVANCES_H

#include <map>
#include <utility>
#include <vector>

#include "ui/caption_fit.h"

namespace ui::gtk_common {

namespace {

// Where a designed face is missing, the face that comes closest to it in
// width and height, before fontconfig's default.
std::string withFallback(const std::string& face) {
  return face == "Tahoma" ? "Tahoma,DejaVu Sans Condensed" : face;
}

// For each designed face, the font Pango chose for it for an earlier label,
// at whatever size: its glyphs' advances tell a caption's width at any other
// size without laying the caption out. (Loading a size costs as much as
// laying out a dozen captions, and laying out a caption loads its glyphs at
// that size: only the size a caption is drawn in should pay for either.)
std::map<std::pair<std::string, bool>, PangoFont*>& facesSeen() {
  static std::map<std::pair<std::string, bool>, PangoFont*> seen;
  return seen;
}

// The font Pango laid the layout's first run out in, if any.
PangoFont* firstRunFont(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr || line->runs == nullptr) return nullptr;
  return static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis.font;
}

void noteFace(const Font& font, PangoLayout* layout) {
  PangoFont*& seen = facesSeen()[{font.face, font.bold}];
  if (seen != nullptr) return;
  seen = firstRunFont(layout);
  if (seen != nullptr) g_object_ref(seen);
}

// The advances of a caption's glyphs in ems, a line break as 0; empty when
// the font lacks a character (another face would draw it). Read unscaled
// from the face's own metrics, so the size the font was loaded at does not
// matter.
std::vector<double> advancesInEms(PangoFont* font, const std::string& text) {
  if (!PANGO_IS_FC_FONT(font)) return {};
  PangoFcFont* fcFont = PANGO_FC_FONT(font);
  // Deprecated in newer Pango for its HarfBuzz font, which older systems
  // lack; still there, and the only way to the face on those.
  FT_Face face = pango_fc_font_lock_face(fcFont);
  if (face == nullptr) return {};
  std::vector<double> advances;
  const double em = face->units_per_EM;
  for (const char* at = text.c_str(); em > 0 && *at != '\0'; at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    const FT_UInt glyph = c == '\n' ? 0 : FT_Get_Char_Index(face, c);
    FT_Fixed advance = 0;
    if (c == '\n') {
      advances.push_back(0.0);
    } else if (glyph != 0 && FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) {
      advances.push_back(static_cast<double>(advance) / em);
    } else {
      advances.clear();
      break;
    }
  }
  pango_fc_font_unlock_face(fcFont);
  return advances;
}

// The size to lay the caption out in first: the largest that the estimate
// says fits, or the designed one while nothing of its face is known.
int likelySize(const Font& font, const std::string& text, int width, int least) {
  const auto seen = facesSeen().find({font.face, font.bold});
  if (seen == facesSeen().end() || seen->second == nullptr) return font.pixels;
  const std::vector<double> advances = advancesInEms(seen->second, text);
  if (advances.empty()) return font.pixels;
  int pixels = font.pixels;
  while (pixels > least && fit::estimatedWidth(advances, pixels) > width) --pixels;
  return pixels;
}

int widthOf(PangoLayout* layout) {
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  return width;
}

}  // namespace

PangoFontDescription* descriptionOf(const Font& font, int pixels) {
  PangoFontDescription* description = pango_font_description_new();
  if (!font.face.empty())
    pango_font_description_set_family(description, withFallback(font.face).c_str());
  if (pixels > 0) pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  if (font.bold) pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
  return description;
}

bool hasOwnFont(const Font& font) {
  return !font.face.empty() || font.pixels > 0 || font.bold;
}

void setLabelFont(GtkWidget* label, const PangoFontDescription* font) {
#if GTK_CHECK_VERSION(3, 0, 0)
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
  gtk_label_set_attributes(GTK_LABEL(label), attributes);  // GTK lays the label out anew
  pango_attr_list_unref(attributes);
#else
  // GTK+ 2 copies the description into the label's modifier style, keeping
  // its colours, and lays the label out anew.
  gtk_widget_modify_font(label, const_cast<PangoFontDescription*>(font));
#endif
}

void styleText(GtkWidget* label, const Font& font) {
  applyStyle(label, font, font.pixels);
}

// A label's first caption should keep to its designed width. Drawn in a
// fallback face it may come out wider and run into its neighbours.
//
// The size is estimated from the face's glyphs, then checked on the layout
// GTK keeps to draw the label, with its style and the screen's font options:
// a caption is laid out once, in the size it is drawn in. A caption changed
// meanwhile is measured apart.
void styleToFit(GtkWidget* label, const Font& font, const std::string& text, int width) {
  if (font.pixels <= 0 || width <= 0 || text.empty()) return styleText(label, font);
  const int least = fit::leastDesignedPixels(font.pixels);
  int pixels = likelySize(font, text, width, least);
  applyStyle(label, font, pixels);
#if !GTK_CHECK_VERSION(3, 0, 0)
  // GTK+ 2 takes a modified style on at the widget's next style lookup.
  gtk_widget_ensure_style(label);
#endif
  PangoFontDescription* description = descriptionOf(font, pixels);
  const bool apart = text != gtk_label_get_text(GTK_LABEL(label));
  PangoLayout* layout = apart ? gtk_widget_create_pango_layout(label, text.c_str())
                              : gtk_label_get_layout(GTK_LABEL(label));
  // A layout of its own takes the widget's style but not a label's
  // attributes, where GTK 3 keeps the font: it is given the font itself.
  if (apart) pango_layout_set_font_description(layout, description);
  if (widthOf(layout) > width && pixels > least) {
    do {
      pango_font_description_set_absolute_size(description, --pixels * PANGO_SCALE);
      if (apart) {
        pango_layout_set_font_description(layout, description);
      } else {
        setLabelFont(label, description);
        layout = gtk_label_get_layout(GTK_LABEL(label));
      }
    } while (widthOf(layout) > width && pixels > least);
    if (apart) setLabelFont(label, description);
  }
  noteFace(font, layout);
  if (apart) g_object_unref(layout);
  pango_font_description_free(description);
}

}  // namespace ui::gtk_common
