#pragma once

#include <gtk/gtk.h>

#include <vector>

#include "ui/control.h"

namespace ui::gtk_common {

// Captions in the desktop's (the theme's) default face and size grow with the
// screen's resolution and the desktop's font, but their boxes are fixed
// pixels: by the rules of ui/caption_fit.h a scale mark must stay inside its
// designed rectangle (give or take a tenth of its size), a button's caption
// inside the button, a pixel clear of the focus line and the frame.
//
// Each group (the labels, the buttons' captions) is given the largest size,
// in whole pixels and no larger than the desktop's, at which every one of its
// captions fits; it keeps the desktop's own size while that fits, so that the
// captions look the same size side by side. How a caption is measured and
// sized is each toolkit's own (ui/gtk_common/caption_measures.h).
class ThemeFontFit {
 public:
  // A label placed at the top-left corner of `rect`, sized to its text.
  void addLabel(GtkWidget* label, const Rect& rect) { labels_.push_back({label, nullptr, rect}); }
  // The caption of a button of the size of `rect`.
  void addButton(GtkWidget* button, const Rect& rect) {
    buttons_.push_back({gtk_bin_get_child(GTK_BIN(button)), button, rect});
  }

  // Once, when their window is about to be shown for the first time: the
  // styles are known then, and nothing has been drawn yet. "Далее" is never
  // fitted below the theme rule's least ink: where it would have to be, the
  // rule decides again for every form (ui/gtk_common/theme.h).
  void fit();

  struct Caption {
    GtkWidget* label;
    GtkWidget* button;  // nullptr for a label of its own
    Rect rect;
  };

 private:
  std::vector<Caption> labels_;
  std::vector<Caption> buttons_;
};

}  // namespace ui::gtk_common
