#include "ui/gtk_common/theme_font_fit.h"

#include <algorithm>

#include "ui/caption_fit.h"
#include "ui/gtk_common/caption_measures.h"
#include "ui/gtk_common/theme.h"
#include "ui/theme_rule.h"

namespace ui::gtk_common {

namespace {

using Caption = ThemeFontFit::Caption;
using measures::fits;
using measures::ownSize;
using measures::pixelsOf;
using measures::roomFor;
using measures::setPixels;

// A size worth trying next for a caption that does not fit at `pixels`.
int smallerFor(const Caption& caption, double pixels) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(caption.label)), &ink, nullptr);
  return fit::smallerSize(ink.width, ink.height, roomFor(caption), pixels);
}

int inkHeight(GtkWidget* label) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(label)), &ink, nullptr);
  return ink.height;
}

// The least ink height of the group's captions.
int leastInk(const std::vector<Caption>& group) {
  int least = inkHeight(group.front().label);
  for (const auto& caption : group) least = std::min(least, inkHeight(caption.label));
  return least;
}

void setPixels(const std::vector<Caption>& group, int pixels) {
  for (const auto& caption : group) setPixels(caption.label, pixels);
}

// Back to the desktop's own size.
void ownSize(const std::vector<Caption>& group) {
  for (const auto& caption : group) ownSize(caption.label);
}

// The group at the smallest size above `tooSmall` and below `before` at
// which every caption has `ink` pixels of ink; else back at `before` (the
// desktop's own size when `wasOwn`). Returns the size.
double smallestWithInk(const std::vector<Caption>& group, int tooSmall, double before, bool wasOwn,
                       int ink) {
  for (int size = tooSmall + 1; size < before; ++size) {
    setPixels(group, size);
    if (leastInk(group) >= ink) return size;
  }
  if (wasOwn) {
    ownSize(group);
  } else {
    setPixels(group, static_cast<int>(before));
  }
  return before;
}

// Fits the group; with `inkFloor`, never to a size at which a caption has
// less ink from its top to its bottom. Returns false when a caption would
// fit only below that floor: the group is then drawn at the smallest size
// with that much ink.
bool fitGroup(const std::vector<Caption>& group, int inkFloor) {
  if (group.empty()) return true;
#if !GTK_CHECK_VERSION(3, 0, 0)
  // GTK+ 2 gives a widget its theme's style when it is realised, or when asked
  // to as here.
  for (const auto& caption : group) {
    if (caption.button != nullptr) gtk_widget_ensure_style(caption.button);
    gtk_widget_ensure_style(caption.label);
  }
#endif
  double pixels = pixelsOf(group.front().label);
  bool atOwnSize = true;
  bool atInkFloor = false;
  for (std::size_t checked = 0; checked < group.size();) {
    const auto& caption = group[checked];
    if (fits(caption)) {
      ++checked;
      continue;
    }
    if (atInkFloor) return false;
    if (pixels <= fit::kLeastPixels) {
      ++checked;
      continue;
    }
    // Smaller for all: those checked already are measured again.
    const int next = smallerFor(caption, pixels);
    setPixels(group, next);
    if (inkFloor > 0 && leastInk(group) < inkFloor) {
      pixels = smallestWithInk(group, next, pixels, atOwnSize, inkFloor);
      atInkFloor = true;
    } else {
      pixels = next;
    }
    atOwnSize = false;
    checked = 0;
  }
  return true;
}

}  // namespace

void ThemeFontFit::fit() {
  fitGroup(labels_, 0);
  // The buttons' captions are "Далее". Where it fits only with less ink than
  // the least, the theme rule decides again, and under the design's look it
  // is fitted anew from the desktop's size.
  if (!fitGroup(buttons_, kLeastCaptionInk) && recheckWithCaptionInk(kLeastCaptionInk - 1)) {
    ownSize(buttons_);
    fitGroup(buttons_, kLeastCaptionInk);
  }
  labels_.clear();
  buttons_.clear();
}

}  // namespace ui::gtk_common
