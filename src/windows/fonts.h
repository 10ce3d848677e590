/*
 * Named font constants for the window tables; `inline` gives the program one object of each,
 * however many files include the header.
 */
#pragma once

#include "ui/style.h"

// The fonts the two windows' descriptions use.
namespace windows::fonts {

inline const ui::Font kSectionHead{"Tahoma", 27, false, ui::Color::Default};
inline const ui::Font kText{"Tahoma", 19, false, ui::Color::Default};
inline const ui::Font kStart{"Sans", 13, true, ui::Color::Green};
inline const ui::Font kStop{"Sans", 13, true, ui::Color::Red};
inline const ui::Font kAgain{"Sans", 13, true, ui::Color::Blue};
// The empty face and size 0 leave both to the theme; only the black is fixed.
inline const ui::Font kSmall{"", 0, false, ui::Color::Black};  // Next buttons, scale marks
inline const ui::Font kStartLine{"Tahoma", 19, false, ui::Color::Green};
inline const ui::Font kEndLine{"Tahoma", 19, false, ui::Color::Red};
inline const ui::Font kDurationLine{"Tahoma", 19, false, ui::Color::WindowFrame};
inline const ui::Font kFooter{"Tahoma", 13, false, ui::Color::Silver};
// For rows without text, such as bars and timers.
inline const ui::Font kNone{};

}  // namespace windows::fonts
