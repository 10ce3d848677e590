// What GTK+ 2's controls need beyond the peers both ports share
// (ui/gtk_common/controls): the buttons' style and the stages' bars.
#include "ui/gtk2/widgets.h"

namespace ui::gtk {

void installButtonStyle() {
  // Small buttons (20 px high) need the text to fit: no inner border or
  // focus padding around it.
  gtk_rc_parse_string(
      "style \"chronetta-button\" {\n"
      "  GtkButton::inner-border = {0, 0, 0, 0}\n"
      "  GtkWidget::focus-padding = 0\n"
      "}\n"
      "widget \"*.chronetta-button\" style \"chronetta-button\"\n");
}

GtkWidget* newStageBar() {
  GtkWidget* bar = gtk_progress_bar_new();
  gtk_progress_bar_set_orientation(GTK_PROGRESS_BAR(bar), GTK_PROGRESS_LEFT_TO_RIGHT);
  gtk_progress_bar_set_bar_style(GTK_PROGRESS_BAR(bar), GTK_PROGRESS_CONTINUOUS);
  return bar;
}

void sizeStageBar(GtkFormPeer&, GtkWidget* bar, const Rect& rect) {
  gtk_widget_set_size_request(bar, rect.width, rect.height);
}

}  // namespace ui::gtk
