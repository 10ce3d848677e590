#pragma once

#include <vector>

#include "ui/control.h"

// The rules that fit captions into their fixed boxes, whatever toolkit draws
// them; each port measures its text and asks these.
namespace ui::fit {

// Below this a caption in the desktop's font is no longer legible; it stays
// at this size even if it does not fit.
inline constexpr int kLeastPixels = 6;

struct Area {
  int x, y, width, height;
};

// Where a label in the desktop's font must keep its text: its designed
// rectangle, which is its caption's extent in the design's font. A desktop
// face may run a little larger: a tenth more each way is allowed (at 30
// pixels, the last scale mark then still ends with its bar), so that a
// screen of 100 dpi, where the usual 10-point font is a pixel larger, keeps
// the desktop's size.
Area labelBox(const Rect& rect);

// A button's inside less a pixel on every side: its caption's text keeps
// clear of where the focus line or the frame begins.
Area clearOfEdges(const Area& inside);

// Whether a text extent `r` drawn at (x, y) stays inside `box`.
bool inside(int x, int y, const Area& r, const Area& box);

// A size worth trying next for a caption whose ink of `inkWidth`×`inkHeight`
// at `pixels` does not fit `room`: scaled by how far it overshoots, and at
// least a pixel smaller. Ink comes in whole rows and columns, so a text that
// misses by a pixel or two is tried just a pixel smaller: each size tried
// costs a font to load.
int smallerSize(int inkWidth, int inkHeight, const Area& room, double pixels);

// A caption in a designed face may be made up to 15 % smaller to keep to its
// width: the least size it may take.
int leastDesignedPixels(int pixels);

// The widest line of a caption whose glyph advances are `advances` ems (a
// line break as 0) at `pixels`, each advance rounded to whole pixels as
// hinted glyphs are placed.
int estimatedWidth(const std::vector<double>& advances, int pixels);

}  // namespace ui::fit
