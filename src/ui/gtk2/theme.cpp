// GTK+ 2's answers to ui/gtk_common/theme.h.
//
// The forms follow the theme rule (ui/theme_rule.h): the theme's look where
// its window, button faces and bar troughs keep the fixed text colours' (black
// "Далее" and scale marks, the blue "Заново", green and red lines and
// buttons) contrast; else GTK's own light look: its drawing, window
// background, button faces, bar troughs and text colour. Under a kept theme
// the buttons' frame, padding and focus line take no more room than under
// GTK's own look. Everything outside the forms (the message boxes) keeps the
// theme.
//
// installFormStyle() installs the buttons' own style (no inner
// border, no focus padding), then reads the theme's styles for the forms'
// window, buttons and bars, and parses rc styles only where the theme needs
// them.
#include "ui/gtk_common/theme.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/gtk_common/form_name.h"
#include "ui/theme_rule.h"

namespace ui::gtk_common {

namespace {

Rgb rgbOf(const GdkColor& color) {
  return {static_cast<unsigned char>(color.red >> 8), static_cast<unsigned char>(color.green >> 8),
          static_cast<unsigned char>(color.blue >> 8)};
}

// The style a form's widget of `type` will get, at its place in the form;
// GTK's default style where no rc style applies.
GtkStyle* styleAt(const char* path, const char* classPath, GType type) {
  GtkStyle* style = gtk_rc_get_style_by_paths(gtk_settings_get_default(), path, classPath, type);
  return style != nullptr ? style : gtk_widget_get_default_style();
}

std::string path(const char* child) {
  return std::string(kFormWidgetName) + ".GtkFixed." + child;
}

GtkStyle* buttonStyle() {
  return styleAt(path("chronetta-button").c_str(), "GtkWindow.GtkFixed.GtkButton", GTK_TYPE_BUTTON);
}

// Engines draw a trough in its normal or its pressed colour: the darker counts.
Rgb troughOf(GtkStyle* bar) {
  const Rgb normal = rgbOf(bar->bg[GTK_STATE_NORMAL]);
  const Rgb pressed = rgbOf(bar->bg[GTK_STATE_ACTIVE]);
  const Rgb white{255, 255, 255};
  return contrastRatio(normal, white) > contrastRatio(pressed, white) ? normal : pressed;
}

Surfaces themeSurfaces() {
  GtkStyle* window = styleAt(kFormWidgetName, "GtkWindow", GTK_TYPE_WINDOW);
  GtkStyle* button = buttonStyle();
  GtkStyle* bar = styleAt(path("GtkProgressBar").c_str(), "GtkWindow.GtkFixed.GtkProgressBar",
                          GTK_TYPE_PROGRESS_BAR);
  return {rgbOf(window->bg[GTK_STATE_NORMAL]), rgbOf(button->bg[GTK_STATE_NORMAL]),
          rgbOf(button->bg[GTK_STATE_PRELIGHT]), troughOf(bar)};
}

// GTK's own: the colours of a style no theme has touched, with the trough in
// the pressed colour, as GTK's own rc gives bars.
Surfaces designSurfaces(GtkStyle* plain) {
  return {rgbOf(plain->bg[GTK_STATE_NORMAL]), rgbOf(plain->bg[GTK_STATE_NORMAL]),
          rgbOf(plain->bg[GTK_STATE_PRELIGHT]), rgbOf(plain->bg[GTK_STATE_ACTIVE])};
}

ButtonInsets themeInsets() {
  GtkStyle* style = buttonStyle();
  GtkBorder* inner = nullptr;
  gint focusLine = 1;
  gint focusPadding = 0;
  gtk_style_get(style, GTK_TYPE_BUTTON, "inner-border", &inner, "focus-line-width", &focusLine,
                "focus-padding", &focusPadding, nullptr);
  const GtkBorder border =
      inner != nullptr ? *inner : GtkBorder{1, 1, 1, 1};  // GtkButton's default
  gtk_border_free(inner);
  return {style->xthickness, style->ythickness, border.left, border.right,
          border.top,        border.bottom,     focusLine,   focusPadding};
}

// GTK's own frame and focus line, with the buttons' own style (no inner
// border, no focus padding: installButtonStyle()).
ButtonInsets designInsets(GtkStyle* plain) {
  return {plain->xthickness, plain->ythickness, 0, 0, 0, 0, 1, 0};
}

std::string hex(const GdkColor& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red >> 8, color.green >> 8,
                color.blue >> 8);
  return text;
}

constexpr const char* kStates[] = {"NORMAL", "ACTIVE", "PRELIGHT", "SELECTED", "INSENSITIVE"};

std::string line(const char* what, int state, const std::string& value) {
  return std::string("  ") + what + "[" + kStates[state] + "] = \"" + value + "\"\n";
}

// GTK's own look, as rc styles that outrank the theme's: the default engine
// ("engine \"\" {}"), the colours of a style no theme has touched, no
// background pictures, and back to their defaults the style properties of
// buttons that themes like to change. The buttons' own style (inner border,
// focus padding) stays in force. Bars get what GTK's own rc gives them: the
// trough in the pressed colour, the band in the selection's.
std::string designStyle(GtkStyle* plain) {
  std::string rc = "style \"chronetta-design\" {\n  engine \"\" {}\n";
  rc += "  xthickness = " + std::to_string(plain->xthickness) + "\n";
  rc += "  ythickness = " + std::to_string(plain->ythickness) + "\n";
  for (int state = GTK_STATE_NORMAL; state <= GTK_STATE_INSENSITIVE; ++state) {
    rc += line("fg", state, hex(plain->fg[state])) + line("bg", state, hex(plain->bg[state])) +
          line("base", state, hex(plain->base[state])) +
          line("text", state, hex(plain->text[state])) + line("bg_pixmap", state, "<none>");
  }
  rc +=
      "  GtkWidget::focus-line-width = 1\n"
      "  GtkWidget::focus-line-pattern = \"\\1\\1\"\n"
      "  GtkWidget::interior-focus = 1\n"
      "  GtkButton::default-border = {1, 1, 1, 1}\n"
      "  GtkButton::default-outside-border = {0, 0, 0, 0}\n"
      "  GtkButton::child-displacement-x = 0\n"
      "  GtkButton::child-displacement-y = 0\n"
      "  GtkButton::displace-focus = 0\n"
      "}\n";
  rc += "style \"chronetta-design-bar\" = \"chronetta-design\" {\n";
  rc += line("bg", GTK_STATE_NORMAL, hex(plain->bg[GTK_STATE_ACTIVE]));
  rc += line("bg", GTK_STATE_PRELIGHT, hex(plain->bg[GTK_STATE_SELECTED]));
  rc += line("fg", GTK_STATE_PRELIGHT, hex(plain->fg[GTK_STATE_SELECTED]));
  rc += "}\n";
  const std::string form = kFormWidgetName;
  rc += "widget \"" + form + "*\" style : highest \"chronetta-design\"\n";
  rc += "widget \"" + form + "*.GtkProgressBar\" style : highest \"chronetta-design-bar\"\n";
  return rc;
}

// The forms' buttons in the insets the rule keeps, with the theme's drawing
// or GTK's own (its default engine, no background pictures).
std::string roomStyle(const ButtonInsets& kept, bool themeDrawing) {
  const auto n = [](int value) { return std::to_string(value); };
  std::string drawing;
  if (!themeDrawing) {
    drawing = "  engine \"\" {}\n";
    for (int state = GTK_STATE_NORMAL; state <= GTK_STATE_INSENSITIVE; ++state)
      drawing += line("bg_pixmap", state, "<none>");
  }
  return "style \"chronetta-room\" {\n" + drawing + "  xthickness = " + n(kept.frameX) +
         "\n  ythickness = " + n(kept.frameY) + "\n  GtkButton::inner-border = {" +
         n(kept.innerLeft) + ", " + n(kept.innerRight) + ", " + n(kept.innerTop) + ", " +
         n(kept.innerBottom) + "}\n  GtkWidget::focus-line-width = " + n(kept.focusLine) +
         "\n  GtkWidget::focus-padding = " + n(kept.focusPadding) + "\n}\nwidget \"" +
         kFormWidgetName + "*.chronetta-button\" style : highest \"chronetta-room\"\n";
}

bool sameInsets(const ButtonInsets& a, const ButtonInsets& b) {
  return a.frameX == b.frameX && a.frameY == b.frameY && a.innerLeft == b.innerLeft &&
         a.innerRight == b.innerRight && a.innerTop == b.innerTop &&
         a.innerBottom == b.innerBottom && a.focusLine == b.focusLine &&
         a.focusPadding == b.focusPadding;
}

// What the rule was asked on at start-up.
struct Decision {
  Surfaces theme{};
  Surfaces design{};
  Look look = Look::Theme;
};

Decision& decision() {
  static Decision made;
  return made;
}

// Small buttons (20 px high) need the text to fit: no inner border or focus
// padding around it.
void installButtonStyle() {
  gtk_rc_parse_string(
      "style \"chronetta-button\" {\n"
      "  GtkButton::inner-border = {0, 0, 0, 0}\n"
      "  GtkWidget::focus-padding = 0\n"
      "}\n"
      "widget \"*.chronetta-button\" style \"chronetta-button\"\n");
}

void takeDesignLook() {
  GtkStyle* plain = gtk_style_new();
  gtk_rc_parse_string(designStyle(plain).c_str());
  g_object_unref(plain);
  decision().look = Look::Design;
}

// The rule asked with the ink unknown, on the theme's styles.
void followThemeRule() {
  GtkStyle* plain = gtk_style_new();
  Decision& made = decision();
  made.theme = themeSurfaces();
  made.design = designSurfaces(plain);
  if (formsLook(made.theme, made.design) == Look::Design) {
    takeDesignLook();
  } else {
    const ButtonInsets theme = themeInsets();
    const ButtonInsets design = designInsets(plain);
    const ButtonInsets kept = keptInsets(theme, design);
    if (!sameInsets(kept, theme))
      gtk_rc_parse_string(roomStyle(kept, keepsButtonDrawing(theme, design)).c_str());
  }
  g_object_unref(plain);
}

}  // namespace

void installFormStyle() {
  installButtonStyle();
  followThemeRule();
}

// Every form at once: GTK+ 2 looks all widgets' styles up anew.
bool recheckWithCaptionInk(int ink) {
  Decision& made = decision();
  if (made.look == Look::Design || formsLook(made.theme, made.design, ink) == Look::Theme)
    return false;
  takeDesignLook();
  gtk_rc_reset_styles(gtk_settings_get_default());
  return true;
}

}  // namespace ui::gtk_common
