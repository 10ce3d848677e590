// What GTK 3's controls need beyond the peers both ports share
// (ui/gtk_common/controls): the stages' bars filled to their boxes.
#include "ui/gtk3/gtk3_controls.h"

#include <algorithm>

#include "ui/gtk3/form.h"
#include "ui/gtk3/widgets.h"

namespace ui::gtk3 {

namespace {

// The trough and band of a GTK 3 bar take the least height the theme gives
// them, at the foot of the widget: they are made as tall as the bar's box.
void fillHeight(GtkWidget* bar, int height) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  const auto load = [css](int trough, int band) {
    char text[160];
    g_snprintf(
        text, sizeof text,
        "progressbar trough { min-height: %dpx; } progressbar progress { min-height: %dpx; }",
        std::max(1, trough), std::max(1, band));
    gtk_css_provider_load_from_data(css, text, -1, nullptr);
  };
  // Room for a frame of a pixel round each, as most themes draw them; a
  // theme with wider frames would make the bar taller than its box, so it
  // is measured and given less.
  int trough = height - 2;
  load(trough, trough - 2);
  int needed = 0;
  gtk_widget_get_preferred_height(bar, &needed, nullptr);
  if (needed != height) {
    trough -= needed - height;
    load(trough, trough - 2);
  }
  g_object_unref(css);
}

}  // namespace

void sizeStageBar(GtkFormPeer& form, GtkWidget* bar, const Rect& rect) {
  form.beforeFirstShow([bar, rect] {
    fillHeight(bar, rect.height);
    gtk_widget_set_size_request(bar, rect.width, rect.height);
    setFixedSize(bar, rect.width, rect.height);
  });
}

}  // namespace ui::gtk3
