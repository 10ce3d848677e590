// The floor of Chronetta's look on GTK 3: a plain GTK 3 program that draws
// the first window as Chronetta's GTK 3 build does, pixel for pixel, with
// stock widgets in a GtkFixed and nothing else: no second window, no timers,
// no icon, no platform check, no component layer. Its controls are
// Chronetta's own description, turned into plain C data when the benchmark
// is built. Like Chronetta, it gives the window's buttons and bars their
// boxes with CSS at application priority (no minimum size, no padding), and
// it leaves GTK's accessibility bridge out where no D-Bus session bus can be
// reached (as Chronetta does: the bridge would otherwise try to start one);
// each
// caption is set straight to the size Chronetta ends up drawing it at on the
// benchmark's machine (where Tahoma is missing and its condensed fallback is
// a pixel smaller), so that nothing is measured; bench.py checks that the
// two windows match.
//
// Usage: same_look_window [INTERVAL_MS [LOG_TICKS]]
// With an interval, the first bar counts as a stage does: it advances by a
// hundredth on a plain GLib timeout, due one interval after the previous
// delivery (GLib's rule for repeating timeouts), and stops when full. With
// LOG_TICKS > 0 it prints "start MS" when the timeout is added and "tick N MS"
// at each delivery (CLOCK_MONOTONIC), and exits after that many ticks.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

// kLayoutControls and the window's caption and size (layout_export --c-header).
#include "first_window_layout.h"

enum { kCount = sizeof kLayoutControls / sizeof kLayoutControls[0], kTabPlaces = 16 };

// Buttons and bars are their boxes: the bars' trough and band as tall as
// the box (%d: its height) less the theme's frame of a pixel round each;
// the fixed text colours hold wherever a caption is not greyed out.
static const char kCss[] =
    "#same-look button { min-width: 0; min-height: 0; padding: 0; }\n"
    "#same-look progressbar { min-width: 0; min-height: 0; }\n"
    "#same-look progressbar trough { min-width: 0; min-height: %dpx; }\n"
    "#same-look progressbar progress { min-width: 0; min-height: %dpx; }\n"
    "#same-look label.black:not(:disabled) { color: #000000; }\n"
    "#same-look label.green:not(:disabled) { color: #008000; }\n"
    "#same-look label.red:not(:disabled) { color: #ff0000; }\n"
    "#same-look label.blue:not(:disabled) { color: #0000ff; }\n"
    "#same-look label.silver:not(:disabled) { color: #c0c0c0; }\n";

// Where Tahoma is missing, Chronetta draws it in its condensed fallback and
// fits each caption to its box: all but the first heading come out a pixel
// smaller on the benchmark's machine.
static const char* familyOf(const LayoutControl* c) {
  if (c->face[0] == '\0') return NULL;
  return strcmp(c->face, "Tahoma") == 0 ? "Tahoma,DejaVu Sans Condensed" : c->face;
}

static int pixelsOf(const LayoutControl* c) {
  const gboolean fitted = strcmp(c->face, "Tahoma") == 0 && strcmp(c->name, "Label1") != 0;
  return fitted ? c->pixels - 1 : c->pixels;
}

static gboolean set(const char* name) {
  const char* value = g_getenv(name);
  return value != NULL && value[0] != '\0';
}

// No accessibility bridge where no session bus or accessibility bus is to
// be had without starting one.
static void leaveBridgeOutWithoutBus(void) {
  if (set("NO_AT_BRIDGE") || set("AT_SPI_BUS_ADDRESS") || set("DBUS_SESSION_BUS_ADDRESS")) return;
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime != NULL && runtime[0] != '\0') {
    char* socket = g_build_filename(runtime, "bus", NULL);
    struct stat status;
    const gboolean found = stat(socket, &status) == 0 && S_ISSOCK(status.st_mode);
    g_free(socket);
    if (found) return;
  }
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
}

static GdkCursor* hand;
static GtkWidget* firstBar;
static int ticks;
static int logTicks;

static double nowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static gboolean onTick(gpointer unused) {
  (void)unused;
  const double at = nowMs();
  ++ticks;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(firstBar), ticks / 100.0);
  if (logTicks > 0) {
    printf("tick %d %.3f\n", ticks, at);
    fflush(stdout);
    if (ticks >= logTicks) exit(0);
  }
  return ticks < 100;
}

static void onButtonRealized(GtkWidget* button, gpointer unused) {
  (void)unused;
  gdk_window_set_cursor(gtk_button_get_event_window(GTK_BUTTON(button)), hand);
}

static void onBoxRealized(GtkWidget* box, gpointer unused) {
  (void)unused;
  for (GList* it = gdk_window_peek_children(gtk_widget_get_window(box)); it; it = it->next) {
    gpointer owner = NULL;
    gdk_window_get_user_data(GDK_WINDOW(it->data), &owner);
    if (owner == box) gdk_window_set_cursor(GDK_WINDOW(it->data), hand);
  }
}

static void styleText(GtkWidget* label, const LayoutControl* c) {
  const char* family = familyOf(c);
  if (family != NULL) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_absolute_size(font, pixelsOf(c) * PANGO_SCALE);
    if (c->bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
    pango_font_description_free(font);
  }
  // The theme's text colour for the others.
  static const char* const classes[] = {
      [LAYOUT_BLACK] = "black", [LAYOUT_GREEN] = "green",   [LAYOUT_RED] = "red",
      [LAYOUT_BLUE] = "blue",   [LAYOUT_SILVER] = "silver",
  };
  if (c->color == LAYOUT_DEFAULT || c->color == LAYOUT_WINDOW_FRAME) return;
  gtk_style_context_add_class(gtk_widget_get_style_context(label), classes[c->color]);
}

int main(int argc, char** argv) {
  leaveBridgeOutWithoutBus();
  gtk_init(&argc, &argv);
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  int barHeight = 0;
  for (int i = 0; i < kCount && barHeight == 0; ++i)
    if (kLayoutControls[i].kind == LAYOUT_BAR) barHeight = kLayoutControls[i].height;
  char* cssText = g_strdup_printf(kCss, barHeight - 2, barHeight - 4);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, cssText, -1, NULL);
  g_free(cssText);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  hand = gdk_cursor_new_for_display(gdk_display_get_default(), GDK_HAND2);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, "same-look");
  gtk_window_set_title(GTK_WINDOW(window), kLayoutCaption);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, kLayoutWidth, kLayoutHeight);
  gtk_container_add(GTK_CONTAINER(window), fixed);

  GtkWidget* tabOrder[kTabPlaces] = {NULL};
  for (int i = 0; i < kCount; ++i) {
    const LayoutControl* c = &kLayoutControls[i];
    GtkWidget* widget = NULL;
    GtkWidget* placed = NULL;
    if (c->kind == LAYOUT_LABEL) {
      widget = placed = gtk_label_new(c->caption);
      gtk_label_set_xalign(GTK_LABEL(widget), 0.0F);
      gtk_label_set_yalign(GTK_LABEL(widget), 0.0F);
      styleText(widget, c);
      if (c->clickable) {
        placed = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(placed), FALSE);
        gtk_container_add(GTK_CONTAINER(placed), widget);
        gtk_widget_add_events(placed, GDK_BUTTON_PRESS_MASK);
        g_signal_connect_after(placed, "realize", G_CALLBACK(onBoxRealized), NULL);
      }
    } else if (c->kind == LAYOUT_BUTTON) {
      widget = placed = gtk_button_new_with_label(c->caption);
      gtk_widget_set_size_request(widget, c->width, c->height);
      styleText(gtk_bin_get_child(GTK_BIN(widget)), c);
      gtk_widget_set_sensitive(widget, c->enabled);
      g_signal_connect_after(widget, "realize", G_CALLBACK(onButtonRealized), NULL);
      if (c->tabOrder >= 0 && c->tabOrder < kTabPlaces) tabOrder[c->tabOrder] = widget;
    } else {
      widget = placed = gtk_progress_bar_new();
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), 0.0);
      gtk_widget_set_size_request(widget, c->width, c->height);
      if (firstBar == NULL) firstBar = widget;
    }
    gtk_fixed_put(GTK_FIXED(fixed), placed, c->left, c->top);
  }

  // Tab moves among the buttons only, in their order.
  GList* chain = NULL;
  for (int i = kTabPlaces - 1; i >= 0; --i)
    if (tabOrder[i] != NULL) chain = g_list_prepend(chain, tabOrder[i]);
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
  g_list_free(chain);
  gtk_widget_show_all(fixed);

  GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(window));
  gtk_window_move(GTK_WINDOW(window), (gdk_screen_get_width(screen) - kLayoutWidth) / 2,
                  (gdk_screen_get_height(screen) - kLayoutHeight) / 2);
  // The focus starts on the first enabled button in Tab order.
  for (int i = 0; i < kTabPlaces; ++i) {
    if (tabOrder[i] != NULL && gtk_widget_get_sensitive(tabOrder[i])) {
      gtk_widget_grab_focus(tabOrder[i]);
      break;
    }
  }
  gtk_window_present(GTK_WINDOW(window));
  const int interval = argc > 1 ? atoi(argv[1]) : 0;
  logTicks = argc > 2 ? atoi(argv[2]) : 0;
  if (interval > 0) {
    if (logTicks > 0) {
      printf("start %.3f\n", nowMs());
      fflush(stdout);
    }
    g_timeout_add((guint)interval, onTick, NULL);
  }
  gtk_main();
  return 0;
}
