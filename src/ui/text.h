#pragma once

#include <string>

namespace ui {

// CR, LF, CR LF and LF CR each become one LF.
std::string normaliseLineBreaks(const std::string& text);

// The error box's text for an error message.
std::string errorBoxText(std::string message);

// The executable's file name without directory and extension.
std::string programTitle(const std::string& executablePath);

}  // namespace ui
