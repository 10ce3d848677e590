// GTK+ 2's widgets for the peers both ports share (ui/gtk_common/widgets.h).
#include "ui/gtk_common/widgets.h"

namespace ui::gtk_common {

GtkWidget* newPushButton(const char* caption, const Rect&) {
  return gtk_button_new_with_label(caption);
}

GtkWidget* newStageBar() {
  GtkWidget* bar = gtk_progress_bar_new();
  gtk_progress_bar_set_orientation(GTK_PROGRESS_BAR(bar), GTK_PROGRESS_LEFT_TO_RIGHT);
  gtk_progress_bar_set_bar_style(GTK_PROGRESS_BAR(bar), GTK_PROGRESS_CONTINUOUS);
  return bar;
}

void sizeStageBar(FormPeerBase&, GtkWidget* bar, const Rect& rect) {
  gtk_widget_set_size_request(bar, rect.width, rect.height);
}

}  // namespace ui::gtk_common
