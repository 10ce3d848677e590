// Both windows built with the toolkit's backend on a real X display, checked
// widget by widget against their description tables, as the component model
// holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gtk_program.h"
#include "windows/site_config.h"

namespace {

using gtk_program::Described;
using gtk_program::described;
using gtk_program::program;
using gtk_program::widgetOf;
using gtk_program::windowOf;
using Kind = Described::Kind;

ui::Form& formOf(int number) {
  return number == 1 ? static_cast<ui::Form&>(*program->form1) : *program->form2;
}

// The GtkLabel that shows a label's or a button's text.
GtkWidget* textWidget(GtkWidget* placed) {
  return GTK_IS_BIN(placed) ? gtk_bin_get_child(GTK_BIN(placed)) : placed;
}

std::string normalised(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

std::string describe(const ui::Rgb& c) {
  char text[32];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

bool operator==(const ui::Rgb& a, const ui::Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The colour the design asks for; the theme's text colour where it names none.
ui::Rgb wantedColor(ui::Color color) {
  ui::Rgb rgb{};
  if (ui::fixedRgb(color, rgb)) return rgb;
  return toolkit_probe::themeTextColour();
}

// A widget's font and the theme's, freed at the end of the scope.
struct Font {
  explicit Font(PangoFontDescription* description) : font(description) {}
  ~Font() { pango_font_description_free(font); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  PangoFontDescription* font;
};

// A font's size in pixels, as drawn on this screen.
double pixelsOf(const PangoFontDescription* font) {
  const double size = static_cast<double>(pango_font_description_get_size(font)) / PANGO_SCALE;
  if (pango_font_description_get_size_is_absolute(font)) return size;
  return size * gdk_screen_get_resolution(gdk_screen_get_default()) / 72;
}

void expectFont(GtkWidget* text, const ui::Font& face) {
  const Font drawn(toolkit_probe::drawnFont(text));
  const PangoFontDescription* font = drawn.font;
  if (face.face.empty()) {
    // The theme's face, in its size or smaller where the text would not fit
    // its box (CaptionsInTheThemeFontStayInsideTheirBoxes).
    const Font themeFont(toolkit_probe::themeFont());
    const PangoFontDescription* theme = themeFont.font;
    EXPECT_STREQ(pango_font_description_get_family(font), pango_font_description_get_family(theme));
    EXPECT_EQ(pango_font_description_get_weight(font), pango_font_description_get_weight(theme));
    EXPECT_LE(pixelsOf(font), pixelsOf(theme));
    return;
  }
  // The designed face first, then the fallbacks.
  const std::string family = pango_font_description_get_family(font);
  EXPECT_EQ(family.substr(0, family.find(',')), face.face);
  EXPECT_TRUE(pango_font_description_get_size_is_absolute(font));
  // In pixels, made at most 15 % smaller where a fallback face runs wide.
  const int size = pango_font_description_get_size(font);
  EXPECT_LE(size, face.pixels * PANGO_SCALE);
  EXPECT_GE(size, face.pixels * PANGO_SCALE * 85 / 100);
  EXPECT_EQ(pango_font_description_get_weight(font),
            face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
}

// The width of `caption` laid out for `label` in `font` at `size`.
int widthInFont(GtkWidget* label, const std::string& caption, const PangoFontDescription* font,
                int size) {
  PangoLayout* layout = gtk_widget_create_pango_layout(label, normalised(caption).c_str());
  PangoFontDescription* sized = pango_font_description_copy(font);
  pango_font_description_set_absolute_size(sized, size);
  pango_layout_set_font_description(layout, sized);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  pango_font_description_free(sized);
  g_object_unref(layout);
  return width;
}

// The cursor of the window that takes a widget's pointer events.
GdkCursorType cursorOf(GtkWidget* widget) {
  GdkWindow* input = gtk_widget_get_window(widget);
  if (GTK_IS_BUTTON(widget)) {
    input = gtk_button_get_event_window(GTK_BUTTON(widget));
  } else if (!gtk_widget_get_has_window(widget)) {
    // A windowless event box takes its events through an input-only child
    // of its parent's window.
    for (GList* it = gdk_window_peek_children(input); it != nullptr; it = it->next) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(GDK_WINDOW(it->data), &owner);
      if (owner == widget) input = GDK_WINDOW(it->data);
    }
  }
  GdkCursor* cursor = gdk_window_get_cursor(input);
  return cursor == nullptr ? GDK_LAST_CURSOR : gdk_cursor_get_cursor_type(cursor);
}

class Layout : public ::testing::TestWithParam<int> {};

TEST_P(Layout, WindowIsFixedWithItsCaption) {
  const ui::Form& form = formOf(GetParam());
  GtkWidget* window = windowOf(form);
  EXPECT_EQ(gtk_window_get_title(GTK_WINDOW(window)), form.caption());
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(window)));
  GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window));
  ASSERT_TRUE(GTK_IS_FIXED(fixed));
  const GtkRequisition size = toolkit_probe::sizeRequest(window);
  EXPECT_EQ(size.width, form.clientWidth());
  EXPECT_EQ(size.height, form.clientHeight());
}

TEST_P(Layout, EveryControlSitsAndLooksAsDescribed) {
  ui::Form& form = formOf(GetParam());
  // Widgets get their sizes, styles and windows when shown.
  const gtk_program::ShownForTheTest showing(form);
  for (const Described& row : described(form)) {
    SCOPED_TRACE(row.name());
    GtkWidget* widget = widgetOf(form, row.name());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(widget));
    // A label is placed by its text: the box of the footer link reaches
    // round it for the focus line.
    GtkAllocation at{};
    gtk_widget_get_allocation(row.kind == Kind::Label ? textWidget(widget) : widget, &at);
    EXPECT_EQ(at.x, row.rect().left);
    EXPECT_EQ(at.y, row.rect().top);
    if (row.kind != Kind::Label) {  // labels size themselves to their text in the fonts at hand
      EXPECT_EQ(at.width, row.rect().width);
      EXPECT_EQ(at.height, row.rect().height);
    }
    if (row.kind == Kind::Bar) {
      EXPECT_TRUE(GTK_IS_PROGRESS_BAR(widget));
      EXPECT_FALSE(gtk_widget_get_can_focus(widget));
      continue;
    }

    GtkWidget* text = textWidget(widget);
    ASSERT_TRUE(GTK_IS_LABEL(text));
    EXPECT_EQ(gtk_label_get_text(GTK_LABEL(text)), normalised(row.caption));
    expectFont(text, row.font());
    if (!row.font().face.empty() && !row.clickable) {
      // Whatever face is at hand, the caption keeps to its designed width,
      // unless its font is as small as it may get. (The footer's caption is
      // the site's name, chosen when Chronetta is built.)
      const int least = (row.font().pixels * 85 + 99) / 100 * PANGO_SCALE;
      const GtkRequisition size = toolkit_probe::sizeRequest(text);
      const Font font(toolkit_probe::drawnFont(text));
      const int drawn = pango_font_description_get_size(font.font);
      if (drawn > least) {
        EXPECT_LE(size.width, row.rect().width + 1);
      }
      if (drawn < row.font().pixels * PANGO_SCALE) {
        // ...and is made no smaller than it must: a pixel more runs wider.
        EXPECT_GT(widthInFont(text, row.caption, font.font, drawn + PANGO_SCALE), row.rect().width);
      }
    }
    const ui::Rgb want = wantedColor(row.font().color);
    const ui::Rgb shown = toolkit_probe::drawnColour(text);
    EXPECT_TRUE(shown == want) << describe(shown) << " for " << describe(want);
    EXPECT_EQ(gtk_widget_get_sensitive(widget), row.enabled);
    EXPECT_EQ(gtk_widget_get_can_focus(widget), row.kind == Kind::Button || row.clickable);
    const bool hand = row.kind == Kind::Button || row.clickable;
    EXPECT_EQ(cursorOf(widget), hand ? GDK_HAND2 : GDK_LAST_CURSOR);
  }
  // Nothing but the footer and the buttons sets a pointer: the window keeps its own.
  EXPECT_EQ(gdk_window_get_cursor(gtk_widget_get_window(windowOf(form))), nullptr);
}

TEST_P(Layout, BarsAreContinuousEmptyAndShowNoText) {
  const ui::Form& form = formOf(GetParam());
  for (const Described& row : described(form)) {
    if (row.kind != Kind::Bar) continue;
    SCOPED_TRACE(row.name());
    GtkProgressBar* bar = GTK_PROGRESS_BAR(widgetOf(form, row.name()));
    EXPECT_EQ(gtk_progress_bar_get_fraction(bar), 0.0);
#if defined(CHRONETTA_TOOLKIT_GTK3)
    // GTK 3's bars are continuous, filling from the left unless inverted.
    EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(bar)), GTK_ORIENTATION_HORIZONTAL);
    EXPECT_FALSE(gtk_progress_bar_get_inverted(bar));
    EXPECT_FALSE(gtk_progress_bar_get_show_text(bar));
#else
    EXPECT_EQ(gtk_progress_bar_get_orientation(bar), GTK_PROGRESS_LEFT_TO_RIGHT);
    GtkProgressBarStyle style{};
    gboolean showText = TRUE;
    g_object_get(bar, "bar-style", &style, "show-text", &showText, nullptr);
    EXPECT_EQ(style, GTK_PROGRESS_CONTINUOUS);
    EXPECT_FALSE(showText);
#endif
    const gchar* text = gtk_progress_bar_get_text(bar);
    EXPECT_TRUE(text == nullptr || *text == '\0') << text;
  }
}

TEST_P(Layout, FocusChainHoldsTheButtonsInTabOrderThenTheLink) {
  const ui::Form& form = formOf(GetParam());
  std::vector<Described> buttons;
  const Described* link = nullptr;
  const std::vector<Described> rows = described(form);
  for (const Described& row : rows) {
    if (row.kind == Kind::Button) buttons.push_back(row);
    if (row.clickable) link = &row;
  }
  ASSERT_NE(link, nullptr);
  std::sort(buttons.begin(), buttons.end(),
            [](const Described& a, const Described& b) { return a.tabOrder < b.tabOrder; });
  GList* chain = nullptr;
  GtkWidget* window = windowOf(form);
  ASSERT_TRUE(
      gtk_container_get_focus_chain(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(window))), &chain));
  std::vector<GtkWidget*> got;
  for (GList* it = chain; it != nullptr; it = it->next) got.push_back(GTK_WIDGET(it->data));
  g_list_free(chain);
  std::vector<GtkWidget*> want;
  for (const Described& row : buttons) want.push_back(widgetOf(form, row.name()));
  want.push_back(widgetOf(form, link->name()));
  EXPECT_EQ(got, want);
}

// Where a label's text is drawn: its ink rectangle in window coordinates.
GdkRectangle inkOf(GtkWidget* label) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, nullptr);
  int x = 0, y = 0;
  gtk_label_get_layout_offsets(GTK_LABEL(label), &x, &y);
  return {x + ink.x, y + ink.y, ink.width, ink.height};
}

bool within(const GdkRectangle& inner, const GdkRectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const GdkRectangle& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Captions in the theme's font grow with the resolution and the desktop's
// font; GTK's own allocation and placement of each show where its text lands.
TEST_P(Layout, CaptionsInTheThemeFontStayInsideTheirBoxes) {
  ui::Form& form = formOf(GetParam());
  const gtk_program::ShownForTheTest showing(form);
  double labelPixels = 0;
  bool aLabelIsTight = false;
  for (const Described& row : described(form)) {
    if (!row.font().face.empty() || row.kind == Kind::Bar) continue;
    SCOPED_TRACE(row.name());
    GtkWidget* text = textWidget(widgetOf(form, row.name()));
    const GdkRectangle ink = inkOf(text);
    // A label's designed size is its caption's in the design's font; the
    // desktop's may take a tenth more.
    const ui::Rect& r = row.rect();
    GdkRectangle box{r.left, r.top, r.width + r.width / 10, r.height + r.height / 10};
    if (row.kind == Kind::Button) {
      // Inside the button, a pixel clear of the focus line.
      box = toolkit_probe::captionRoom(widgetOf(form, row.name()), text);
    }
    EXPECT_TRUE(within(ink, box)) << "text at " << describe(ink) << ", box " << describe(box);
    if (row.kind != Kind::Label) continue;
    // The scale marks share one size, the largest at which all of them fit:
    // a pixel more and one of them would run out of its box.
    const Font drawn(toolkit_probe::drawnFont(text));
    const PangoFontDescription* font = drawn.font;
    if (labelPixels == 0) labelPixels = pixelsOf(font);
    EXPECT_EQ(pixelsOf(font), labelPixels);
    PangoLayout* larger = gtk_widget_create_pango_layout(text, row.caption.c_str());
    PangoFontDescription* sized = pango_font_description_copy(font);
    pango_font_description_set_absolute_size(sized, (std::floor(labelPixels) + 1) * PANGO_SCALE);
    pango_layout_set_font_description(larger, sized);
    PangoRectangle inkLarger, logical;
    pango_layout_get_pixel_extents(larger, &inkLarger, &logical);
    aLabelIsTight = aLabelIsTight || inkLarger.x - logical.x < 0 ||
                    inkLarger.x - logical.x + inkLarger.width > box.width ||
                    inkLarger.y + inkLarger.height > box.height;
    pango_font_description_free(sized);
    g_object_unref(larger);
  }
  const Font themeFont(toolkit_probe::themeFont());
  const double theme = pixelsOf(themeFont.font);
  if (labelPixels < theme) {
    EXPECT_TRUE(aLabelIsTight) << labelPixels << " px, theme " << theme;
  }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, Layout, ::testing::Values(1, 2),
                         [](const auto& row) { return "Form" + std::to_string(row.param); });

}  // namespace
