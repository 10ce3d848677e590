// The floor of a GTK+ 2 program that shows text: the fixed 800x600 window
// with one label in 19-pixel Tahoma, so that font configuration and Pango
// are loaded.
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "label");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_widget_set_size_request(window, 800, 600);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget* label = gtk_label_new("Подготовка к чтению вслух. Чтение текста про себя:");
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Tahoma");
  pango_font_description_set_absolute_size(font, 19 * PANGO_SCALE);
  gtk_widget_modify_font(label, font);
  pango_font_description_free(font);
  gtk_container_add(GTK_CONTAINER(window), label);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
