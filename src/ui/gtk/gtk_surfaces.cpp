#include "ui/gtk/gtk_surfaces.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace ui::gtk {

namespace {

// Relative luminance as WCAG defines it, from 0 (black) to 1 (white).
double luminance(const GdkColor& color) {
  const auto linear = [](guint16 channel) {
    const double c = channel / 65535.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

bool themeIsDark() {
  // The style a form's window will get; none when no theme styles windows,
  // and GTK's own colours are light.
  GtkStyle* style = gtk_rc_get_style_by_paths(gtk_settings_get_default(), kFormWidgetName,
                                              "GtkWindow", GTK_TYPE_WINDOW);
  return style != nullptr &&
         luminance(style->bg[GTK_STATE_NORMAL]) < luminance(style->fg[GTK_STATE_NORMAL]);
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
std::string designStyle() {
  GtkStyle* plain = gtk_style_new();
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
  g_object_unref(plain);
  const std::string form = kFormWidgetName;
  rc += "widget \"" + form + "*\" style : highest \"chronetta-design\"\n";
  rc += "widget \"" + form + "*.GtkProgressBar\" style : highest \"chronetta-design-bar\"\n";
  return rc;
}

}  // namespace

void keepDesignSurfacesUnderDarkTheme() {
  if (themeIsDark()) gtk_rc_parse_string(designStyle().c_str());
}

}  // namespace ui::gtk
