// The floor of a counting stage: a fixed 800x600 window with one continuous
// progress bar where Chronetta's first bar sits, advanced by a plain GLib
// timeout that is due one interval after the previous delivery (GLib's own
// rule for repeating timeouts). The bar stops when full, after 100 ticks.
//
// Usage: bar_window INTERVAL_MS [LOG_TICKS]
// With LOG_TICKS > 0 it prints "start MS" when the timeout is added and
// "tick N MS" at each delivery (CLOCK_MONOTONIC), and exits after that many
// ticks.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static GtkWidget* bar;
static int ticks;
static int logTicks;

static double nowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static gboolean onTick(gpointer data) {
  (void)data;
  const double at = nowMs();
  ++ticks;
  gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), ticks / 100.0);
  if (logTicks > 0) {
    printf("tick %d %.3f\n", ticks, at);
    fflush(stdout);
    if (ticks >= logTicks) exit(0);
  }
  return ticks < 100;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) {
    fprintf(stderr, "usage: bar_window INTERVAL_MS [LOG_TICKS]\n");
    return 2;
  }
  const guint interval = (guint)atoi(argv[1]);
  logTicks = argc > 2 ? atoi(argv[2]) : 0;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bar");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, 800, 600);
  gtk_container_add(GTK_CONTAINER(window), fixed);
  bar = gtk_progress_bar_new();
  gtk_progress_bar_set_bar_style(GTK_PROGRESS_BAR(bar), GTK_PROGRESS_CONTINUOUS);
  gtk_widget_set_size_request(bar, 664, 20);
  gtk_fixed_put(GTK_FIXED(fixed), bar, 32, 128);
  gtk_widget_show_all(window);

  if (logTicks > 0) {
    printf("start %.3f\n", nowMs());
    fflush(stdout);
  }
  g_timeout_add(interval, onTick, NULL);
  gtk_main();
  return 0;
}
