#include "ui/gtk3/theme.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/theme_rule.h"

namespace ui::gtk3 {

namespace {

// GTK's own look, Adwaita, as it ships inside GTK: the design's.
GtkCssProvider* adwaita() {
  static GtkCssProvider* provider = gtk_css_provider_get_named("Adwaita", nullptr);
  return provider;
}

// What the forms take of the design's look: all of it, or the buttons'
// drawing alone, or nothing.
struct Taken {
  bool everything = false;
  bool buttons = false;
};

Taken& taken() {
  static Taken made;
  return made;
}

// The colour a style paints its background in (on white, where it paints
// none), in the middle of a 16-pixel square.
Rgb painted(GtkStyleContext* style) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  gtk_render_background(style, cr, 0, 0, 16, 16);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(
      data + 8 * cairo_image_surface_get_stride(surface) + 8 * 4);
  const Rgb rgb{static_cast<unsigned char>(*pixel >> 16), static_cast<unsigned char>(*pixel >> 8),
                static_cast<unsigned char>(*pixel)};
  cairo_surface_destroy(surface);
  return rgb;
}

// A bar's trough where a form's bar would be: a node of the bar, reached
// through a style of its own.
GtkStyleContext* troughStyle(GtkStyleContext* bar) {
  GtkWidgetPath* path = gtk_widget_path_copy(gtk_style_context_get_path(bar));
  const gint at = gtk_widget_path_append_type(path, G_TYPE_NONE);
  gtk_widget_path_iter_set_object_name(path, at, "trough");
  GtkStyleContext* trough = gtk_style_context_new();
  gtk_style_context_set_path(trough, path);
  gtk_style_context_set_parent(trough, bar);
  gtk_style_context_set_screen(trough, gdk_screen_get_default());
  gtk_widget_path_unref(path);
  return trough;
}

// A form's window with a button and a bar in it, as the theme (and the
// design, where `design` is given) styles them.
struct Probe {
  Probe() {
    gtk_widget_set_name(window, kFormWidgetName);
    gtk_container_add(GTK_CONTAINER(window), fixed);
    gtk_fixed_put(GTK_FIXED(fixed), button, 0, 0);
    gtk_fixed_put(GTK_FIXED(fixed), bar, 0, 40);
  }
  ~Probe() { gtk_widget_destroy(window); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void take(GtkCssProvider* design) {
    for (GtkWidget* widget : {window, fixed, button, bar})
      gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                     GTK_STYLE_PROVIDER(design),
                                     GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
  }

  Surfaces surfaces() const {
    GtkStyleContext* face = gtk_widget_get_style_context(button);
    const Rgb resting = painted(face);
    gtk_style_context_save(face);
    gtk_style_context_set_state(face, GTK_STATE_FLAG_PRELIGHT);
    const Rgb hover = painted(face);
    gtk_style_context_restore(face);
    GtkStyleContext* trough = troughStyle(gtk_widget_get_style_context(bar));
    const Rgb empty = painted(trough);
    g_object_unref(trough);
    return {painted(gtk_widget_get_style_context(window)), resting, hover, empty};
  }

  // The frame; padding and focus line are the forms' own (formCss).
  ButtonInsets insets() const {
    GtkStyleContext* face = gtk_widget_get_style_context(button);
    GtkBorder border{};
    gtk_style_context_get_border(face, gtk_style_context_get_state(face), &border);
    return {
        std::max(border.left, border.right), std::max(border.top, border.bottom), 0, 0, 0, 0, 1, 0};
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* fixed = gtk_fixed_new();
  GtkWidget* button = gtk_button_new_with_label("");
  GtkWidget* bar = gtk_progress_bar_new();
};

// Whether the forms are drawn in GTK's own look already: Adwaita, light, not
// forced from the environment, with no style sheet of the user's on top.
// The design's surfaces are then the theme's, and the rule needs neither
// the probes nor a second parse of Adwaita's style sheet, which costs more
// than a quarter of the program's start.
bool ownLookInUse() {
  if (g_getenv("GTK_THEME") != nullptr) return false;
  gchar* userCss = g_build_filename(g_get_user_config_dir(), "gtk-3.0", "gtk.css", nullptr);
  const bool userStyled = g_file_test(userCss, G_FILE_TEST_EXISTS);
  g_free(userCss);
  if (userStyled) return false;
  gchar* name = nullptr;
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name,
               "gtk-application-prefer-dark-theme", &dark, nullptr);
  const bool own = !dark && g_strcmp0(name, "Adwaita") == 0;
  g_free(name);
  return own;
}

extern "C" void addDesignLook(GtkWidget* widget, gpointer onlyButtons) {
  const bool buttonsOnly = onlyButtons != nullptr;
  if (!buttonsOnly || GTK_IS_BUTTON(widget) || GTK_IS_BUTTON(gtk_widget_get_parent(widget)))
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(adwaita()),
                                   GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), addDesignLook, onlyButtons);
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

// Every form's window, those not shown yet too: each was styled when it was
// built (keepDesignSurfaces).
void takeDesignLookEverywhere() {
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* it = toplevels; it != nullptr; it = it->next) {
    GtkWidget* window = GTK_WIDGET(it->data);
    if (g_strcmp0(gtk_widget_get_name(window), kFormWidgetName) == 0)
      addDesignLook(window, nullptr);
  }
  g_list_free(toplevels);
}

}  // namespace

}  // namespace ui::gtk3

namespace ui::gtk_common {

void installFormStyle() {
  using namespace gtk3;
  GtkCssProvider* own = gtk_css_provider_new();
  gtk_css_provider_load_from_data(own, formCss().c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(own),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(own);
  // The theme rule, on what the theme and GTK's own look would paint.
  if (ownLookInUse()) {
    taken() = Taken{};
    return;
  }
  Probe theme;
  Probe design;
  design.take(adwaita());
  const Look look = formsLook(theme.surfaces(), design.surfaces());
  taken().everything = look == Look::Design;
  taken().buttons = !taken().everything && !keepsButtonDrawing(theme.insets(), design.insets());
}

bool recheckWithCaptionInk(int ink) {
  using namespace gtk3;
  if (taken().everything) return false;
  {
    // The probes' windows, named as the forms', are gone before the forms
    // are restyled.
    Probe theme;
    Probe design;
    design.take(adwaita());
    if (formsLook(theme.surfaces(), design.surfaces(), ink) != Look::Design) return false;
  }
  taken().everything = true;
  takeDesignLookEverywhere();
  return true;
}

}  // namespace ui::gtk_common

namespace ui::gtk3 {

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
  if (taken().everything) {
    addDesignLook(window, nullptr);
  } else if (taken().buttons) {
    addDesignLook(window, window);
  }
}

}  // namespace ui::gtk3
