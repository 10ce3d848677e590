/*
 * Maps the fixed colours to their RGB values and returns false for the theme-dependent ones, in
 * which case `out` keeps whatever the caller had in it.
 */
#include "ui/style.h"

namespace ui {

bool fixedRgb(Color color, Rgb& out) {
  switch (color) {
    case Color::Black:
      out = {0, 0, 0};
      return true;
    case Color::Green:
      out = {0, 128, 0};
      return true;
    case Color::Red:
      out = {255, 0, 0};
      return true;
    case Color::Blue:
      out = {0, 0, 255};
      return true;
    case Color::Silver:
      out = {192, 192, 192};
      return true;
    case Color::Default:
    case Color::WindowFrame:
      return false;
  }
  return false;
}

}  // namespace ui
