// The floor of Chronetta's look: a plain GTK+ 2 program that draws the first
// window as Chronetta does, pixel for pixel, with stock widgets in a
// GtkFixed and nothing else: no second window, no timers, no icon, no
// platform check, no component layer. Each caption is set straight to the
// size Chronetta ends up drawing it at on the benchmark's machine (where
// Tahoma is missing and its condensed fallback is a pixel smaller), so that
// nothing is measured; bench.py checks that the two windows match.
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
#include <time.h>

enum Kind { LABEL, BUTTON, BAR };
enum Colour { THEME, BLACK, GREEN, RED, SILVER };

typedef struct {
  enum Kind kind;
  int left, top, width, height;
  const char* caption;
  const char* family;  // NULL: the theme's face and size
  int pixels;
  gboolean bold;
  enum Colour colour;
  gboolean sensitive;
  int tab;  // buttons: their place in the Tab order
} Control;

#define TAHOMA "Tahoma,DejaVu Sans Condensed"

// clang-format off
static const Control kControls[] = {
  {LABEL,   32,  16, 233, 33, "1. ЧТЕНИЕ ТЕКСТА", TAHOMA, 27, FALSE, THEME, TRUE, -1},
  {BUTTON, 616,  16,  75, 33, "Старт", "Sans", 13, TRUE, GREEN, TRUE, 1},
  {BUTTON, 693,  16,  75, 33, "Стоп", "Sans", 13, TRUE, RED, FALSE, 4},
  {LABEL,   32,  64, 629, 23, "Предложить обучающемуся познакомиться с текстом для чтения вслух", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {LABEL,   32, 104, 467, 23, "Подготовка к чтению вслух. Чтение текста про себя:", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {BAR,     32, 128, 664, 20, NULL, NULL, 0, FALSE, THEME, TRUE, -1},
  {BUTTON, 704, 128,  64, 20, "Далее", NULL, 0, FALSE, BLACK, FALSE, 6},
  {LABEL,   32, 152,  38, 16, "00:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  344, 152,  30, 16, "1:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  663, 152,  30, 16, "2:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,   32, 184, 186, 23, "Чтение текста вслух:", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {BAR,     32, 208, 663, 20, NULL, NULL, 0, FALSE, THEME, TRUE, -1},
  {BUTTON, 704, 208,  64, 20, "Далее", NULL, 0, FALSE, BLACK, FALSE, 7},
  {LABEL,   32, 232,  38, 16, "00:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  344, 232,  30, 16, "1:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  662, 232,  30, 16, "2:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,   32, 264, 278, 23, "Подготовка к пересказу текста:", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {BAR,     32, 288, 663, 20, NULL, NULL, 0, FALSE, THEME, TRUE, -1},
  {BUTTON, 704, 288,  64, 20, "Далее", NULL, 0, FALSE, BLACK, FALSE, 8},
  {LABEL,   32, 312,  38, 16, "00:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  344, 312,  30, 16, "1:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  662, 312,  30, 16, "2:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,   32, 344, 480, 33, "2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ", TAHOMA, 26, FALSE, THEME, TRUE, -1},
  {LABEL,   32, 392, 418, 23, "Задание по тексту. Пересказ. Ответ на вопрос:", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {BAR,     32, 416, 664, 20, NULL, NULL, 0, FALSE, THEME, TRUE, -1},
  {BUTTON, 704, 416,  64, 20, "Далее", NULL, 0, FALSE, BLACK, FALSE, 9},
  {LABEL,   32, 440,  38, 16, "00:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  240, 440,  30, 16, "1:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  479, 440,  30, 16, "2:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,  663, 440,  30, 16, "3:00", NULL, 0, FALSE, BLACK, TRUE, -1},
  {LABEL,   32, 472, 330, 23, "Время начала ответа обучающегося: ", TAHOMA, 18, FALSE, GREEN, TRUE, -1},
  {LABEL,   32, 496, 360, 23, "Время окончания ответа обучающегося: ", TAHOMA, 18, FALSE, RED, TRUE, -1},
  {LABEL,   32, 536, 332, 23, "Длительность ответа обучающегося: ", TAHOMA, 18, FALSE, THEME, TRUE, -1},
  {LABEL,  344, 576, 119, 16, SITE_CAPTION, TAHOMA, 12, FALSE, SILVER, TRUE, -1},
};
// clang-format on
enum { kCount = sizeof kControls / sizeof kControls[0], kFooter = kCount - 1 };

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

static void styleText(GtkWidget* widget, const Control* c) {
  if (c->family != NULL) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, c->family);
    pango_font_description_set_absolute_size(font, c->pixels * PANGO_SCALE);
    if (c->bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    gtk_widget_modify_font(widget, font);
    pango_font_description_free(font);
  }
  static const GdkColor colours[] = {
      [BLACK] = {0, 0, 0, 0},
      [GREEN] = {0, 0, 128 * 257, 0},
      [RED] = {0, 255 * 257, 0, 0},
      [SILVER] = {0, 192 * 257, 192 * 257, 192 * 257},
  };
  if (c->colour == THEME) return;
  const GtkStateType states[] = {GTK_STATE_NORMAL, GTK_STATE_ACTIVE, GTK_STATE_PRELIGHT,
                                 GTK_STATE_SELECTED};
  for (unsigned i = 0; i < G_N_ELEMENTS(states); ++i)
    gtk_widget_modify_fg(widget, states[i], &colours[c->colour]);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
  gtk_rc_parse_string(
      "style \"small-button\" {\n"
      "  GtkButton::inner-border = {0, 0, 0, 0}\n"
      "  GtkWidget::focus-padding = 0\n"
      "}\n"
      "widget \"*.small-button\" style \"small-button\"\n");
  hand = gdk_cursor_new(GDK_HAND2);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Хронетта - версия 1.22.12.29");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, 800, 600);
  gtk_container_add(GTK_CONTAINER(window), fixed);

  GtkWidget* tabOrder[10] = {NULL};
  for (int i = 0; i < kCount; ++i) {
    const Control* c = &kControls[i];
    GtkWidget* widget = NULL;
    GtkWidget* placed = NULL;
    if (c->kind == LABEL) {
      widget = placed = gtk_label_new(c->caption);
      gtk_misc_set_alignment(GTK_MISC(widget), 0.0F, 0.0F);
      styleText(widget, c);
      if (i == kFooter) {
        placed = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(placed), FALSE);
        gtk_container_add(GTK_CONTAINER(placed), widget);
        gtk_widget_add_events(placed, GDK_BUTTON_PRESS_MASK);
        g_signal_connect_after(placed, "realize", G_CALLBACK(onBoxRealized), NULL);
      }
    } else if (c->kind == BUTTON) {
      widget = placed = gtk_button_new_with_label(c->caption);
      gtk_widget_set_name(widget, "small-button");
      gtk_widget_set_size_request(widget, c->width, c->height);
      styleText(gtk_bin_get_child(GTK_BIN(widget)), c);
      gtk_widget_set_sensitive(widget, c->sensitive);
      g_signal_connect_after(widget, "realize", G_CALLBACK(onButtonRealized), NULL);
      tabOrder[c->tab] = widget;
    } else {
      widget = placed = gtk_progress_bar_new();
      gtk_progress_bar_set_orientation(GTK_PROGRESS_BAR(widget), GTK_PROGRESS_LEFT_TO_RIGHT);
      gtk_progress_bar_set_bar_style(GTK_PROGRESS_BAR(widget), GTK_PROGRESS_CONTINUOUS);
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), 0.0);
      gtk_widget_set_size_request(widget, c->width, c->height);
      if (firstBar == NULL) firstBar = widget;
    }
    gtk_fixed_put(GTK_FIXED(fixed), placed, c->left, c->top);
  }

  // Tab moves among the buttons only, in their order.
  GList* chain = NULL;
  for (int i = G_N_ELEMENTS(tabOrder) - 1; i >= 0; --i)
    if (tabOrder[i] != NULL) chain = g_list_prepend(chain, tabOrder[i]);
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
  g_list_free(chain);
  gtk_widget_show_all(fixed);

  GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(window));
  gtk_window_move(GTK_WINDOW(window), (gdk_screen_get_width(screen) - 800) / 2,
                  (gdk_screen_get_height(screen) - 600) / 2);
  gtk_widget_grab_focus(tabOrder[1]);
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
