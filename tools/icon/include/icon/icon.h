#pragma once

#include <cstdint>
#include <span>

namespace chronetta {

// The window icon as the window manager's _NET_WM_ICON property holds it, at
// each size a window manager asks for, smallest first: for each, its width,
// its height, then its pixels row by row as plain (not premultiplied)
// 0xAARRGGBB.
std::span<const std::uint32_t> windowIconProperty();

}  // namespace chronetta
