#pragma once

#include <string>

namespace ui {

// Colours by the names the window descriptions use. WindowFrame follows the
// desktop theme; Default leaves the theme's text colour alone.
enum class Color { Default, Black, Green, Red, Blue, Silver, WindowFrame };

struct Rgb {
  unsigned char r, g, b;
};

// Fixed colours; nullptr-like {false} for the theme ones.
bool fixedRgb(Color color, Rgb& out);

struct Font {
  std::string face;  // empty: the theme's face
  int pixels = 0;    // em size in pixels; 0: the theme's size
  bool bold = false;
  Color color = Color::Default;
};

}  // namespace ui
