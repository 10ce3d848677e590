/*
 * Works out, by arithmetic alone, whether measured text fits its box and which font size to try
 * when it does not. An extent is tested by inside() against a box, and on a miss smallerSize()
 * gives the next size down.
 */
#include "ui/caption_fit.h"

#include <algorithm>
#include <cmath>

namespace ui::fit {

Area labelBox(const Rect& rect) {
  // Integer division drops fractions: a width of 95 becomes 104, and one under 10 gains nothing.
  return {0, 0, rect.width + rect.width / 10, rect.height + rect.height / 10};
}

Area clearOfEdges(const Area& inside) {
  return {inside.x + 1, inside.y + 1, inside.width - 2, inside.height - 2};
}

bool inside(int x, int y, const Area& r, const Area& box) {
  return x + r.x >= box.x && y + r.y >= box.y && x + r.x + r.width <= box.x + box.width &&
         y + r.y + r.height <= box.y + box.height;
}

int smallerSize(int inkWidth, int inkHeight, const Area& room, double pixels) {
  double scale = 1;
  if (inkWidth > room.width) scale = std::min(scale, static_cast<double>(room.width) / inkWidth);
  if (inkHeight > room.height)
    scale = std::min(scale, static_cast<double>(room.height) / inkHeight);
  // The largest whole size under the current one: 12 for both 13.0 and 12.5.
  const int below = static_cast<int>(std::ceil(pixels)) - 1;
  if (inkWidth <= room.width + 2 && inkHeight <= room.height + 2)
    return std::max(kLeastPixels, below);
  // Ink 120 wide in a room of 100 at 13 pixels scales to 10.8, so 10 is tried.
  return std::max(kLeastPixels, std::min(below, static_cast<int>(std::floor(pixels * scale))));
}

int leastDesignedPixels(int pixels) {
  return static_cast<int>(std::ceil(pixels * 0.85));
}

int estimatedWidth(const std::vector<double>& advances, int pixels) {
  int widest = 0;
  int line = 0;
  for (const double advance : advances) {
    line = advance == 0.0 ? 0 : line + static_cast<int>(advance * pixels + 0.5);
    widest = std::max(widest, line);
  }
  return widest;
}

}  // namespace ui::fit
