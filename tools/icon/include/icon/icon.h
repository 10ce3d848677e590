#pragma once

#include <span>

namespace chronetta {

// The window icon as the bytes of an ICO file: one 256 x 256 RGBA PNG image.
std::span<const unsigned char> windowIconIco();

}  // namespace chronetta
