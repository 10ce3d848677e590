#include "ui/gtk3/gtk3_css.h"

#include <string>

#include "ui/contrast.h"

namespace ui::gtk3 {

namespace {

// The design's light look, or nullptr when the theme keeps its own.
GtkCssProvider*& designLook() {
  static GtkCssProvider* provider = nullptr;
  return provider;
}

double luminanceOf(const GdkRGBA& colour) {
  return relativeLuminance(colour.red, colour.green, colour.blue);
}

// The window colours a form will get from the theme.
bool themeIsDarkForForms() {
  GtkWidget* probe = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(probe, kFormWidgetName);
  GtkStyleContext* style = gtk_widget_get_style_context(probe);
  GdkRGBA* background = nullptr;
  GdkRGBA text{};
  gtk_style_context_get(style, GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_BACKGROUND_COLOR,
                        &background, nullptr);
  gtk_style_context_get_color(style, GTK_STATE_FLAG_NORMAL, &text);
  const bool dark = background != nullptr && background->alpha > 0 &&
                    themeIsDark(luminanceOf(*background), luminanceOf(text));
  gdk_rgba_free(background);
  gtk_widget_destroy(probe);
  return dark;
}

std::string formCss() {
  const std::string form = std::string("#") + kFormWidgetName;
  std::string css =
      // A button is its box: no minimum size, no padding round its caption,
      // and the focus line right inside the frame, as GTK+ 2 draws it: the
      // small buttons' captions need the room.
      form + " button { min-width: 0; min-height: 0; padding: 0; outline-offset: -2px; }\n" +
      // A bar is its box: trough and band fill it.
      form + " progressbar, " + form + " progressbar trough, " + form +
      " progressbar progress { min-width: 0; min-height: 0; }\n";
  for (const Color color : {Color::Black, Color::Green, Color::Red, Color::Blue, Color::Silver}) {
    Rgb rgb{};
    fixedRgb(color, rgb);
    char value[8];
    g_snprintf(value, sizeof value, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
    // A disabled button's caption keeps the theme's greyed colour.
    css += form + " label." + colourClass(color) + ":not(:disabled) { color: " + value + "; }\n";
  }
  return css;
}

extern "C" void addDesignLook(GtkWidget* widget, gpointer provider) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), addDesignLook, provider);
}

}  // namespace

void installFormStyle() {
  GtkCssProvider* own = gtk_css_provider_new();
  gtk_css_provider_load_from_data(own, formCss().c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(own),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(own);
  // GTK's own light look, between the theme and the forms' CSS.
  if (themeIsDarkForForms()) designLook() = gtk_css_provider_get_named("Adwaita", nullptr);
}

const char* colourClass(Color color) {
  switch (color) {
    case Color::Black:
      return "chronetta-black";
    case Color::Green:
      return "chronetta-green";
    case Color::Red:
      return "chronetta-red";
    case Color::Blue:
      return "chronetta-blue";
    case Color::Silver:
      return "chronetta-silver";
    case Color::Default:
    case Color::WindowFrame:
      return nullptr;
  }
  return nullptr;
}

void keepDesignSurfaces(GtkWidget* window) {
  if (designLook() != nullptr) addDesignLook(window, designLook());
}

}  // namespace ui::gtk3
