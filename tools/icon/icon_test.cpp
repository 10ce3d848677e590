/*
 * Checks the window icon built into the program against the theme's PNG files and against its
 * expected look. The flat array from windowIconProperty() is first cut into pictures keyed by
 * size, and each test works on that map. One test compares the list of sizes, one compares every
 * pixel with the PNG of the same size, and one samples the colours of the 64-pixel picture. The
 * PNGs are read from the directory in CHRONETTA_THEME_ICONS, so they must exist before the tests
 * run.
 */
#include "icon/icon.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace {

struct Pixel {
  unsigned a, r, g, b;
};

Pixel unpack(std::uint32_t argb) {
  return {argb >> 24, (argb >> 16) & 0xffu, (argb >> 8) & 0xffu, argb & 0xffu};
}

// The property's pictures by size, each its pixels as plain ARGB.
std::map<int, std::span<const std::uint32_t>> picturesBySize() {
  std::map<int, std::span<const std::uint32_t>> pictures;
  std::span<const std::uint32_t> rest = chronetta::windowIconProperty();
  // Each picture is a width, a height and then width * height pixels. The loop guard keeps
  // rest.size() - 2 from wrapping below zero, and a malformed picture breaks out with its items
  // still in `rest`, which the check after the loop reports.
  while (rest.size() >= 2) {
    const auto width = static_cast<std::size_t>(rest[0]);
    const auto height = static_cast<std::size_t>(rest[1]);
    if (width == 0 || width != height || rest.size() - 2 < width * height) break;
    pictures[static_cast<int>(width)] = rest.subspan(2, width * height);
    rest = rest.subspan(2 + width * height);
  }
  EXPECT_TRUE(rest.empty()) << "items left over that are not a square picture";
  return pictures;
}

TEST(WindowIconProperty, HoldsEverySizeAWindowManagerAsksForAndNothingElse) {
  std::string sizes;
  // The map iterates in ascending order of size, so the string does not depend on the order in the
  // property.
  for (const auto& [size, pixels] : picturesBySize()) sizes += std::to_string(size) + " ";
  EXPECT_EQ(sizes, "16 24 32 48 64 ");
}

// Frees the surface on every way out of the loop body, including the early return of a failed
// ASSERT.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Each size is the very picture the theme icon of that size shows; both are
// drawn for their size, not scaled from one large picture.
TEST(WindowIconProperty, EachSizeIsTheThemeIconOfThatSize) {
  for (const auto& [size, pixels] : picturesBySize()) {
    const std::string path = std::string(CHRONETTA_THEME_ICONS) + "/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/apps/chronetta.png";
    const Surface png(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << path;
    // The loops below index the PNG's pixels by `size`, so a narrower image has to stop the test
    // here.
    ASSERT_EQ(cairo_image_surface_get_width(png.get()), size);
    cairo_surface_flush(png.get());
    const unsigned char* data = cairo_image_surface_get_data(png.get());
    // Rows are stepped by stride, in bytes, because Cairo may pad a row beyond its width * 4.
    const int stride = cairo_image_surface_get_stride(png.get());
    int differing = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        std::uint32_t stored = 0;
        std::memcpy(&stored, data + y * stride + x * 4, sizeof stored);
        const Pixel theme = unpack(stored);  // premultiplied by Cairo
        const Pixel ours = unpack(static_cast<std::uint32_t>(pixels[y * size + x]));
        // Multiplies by alpha and rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100.
        const auto premultiplied = [&](unsigned c) { return (c * ours.a + 127) / 255; };
        // Colours may differ by 1, since dividing by alpha and multiplying again can round
        // differently. The unsigned difference wraps when negative, and int() turns it back into
        // -1 before abs.
        const bool same = theme.a == ours.a &&
                          std::abs(int(theme.r - premultiplied(ours.r))) <= 1 &&
                          std::abs(int(theme.g - premultiplied(ours.g))) <= 1 &&
                          std::abs(int(theme.b - premultiplied(ours.b))) <= 1;
        differing += same ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels of the " << size << " picture unlike its theme icon";
  }
}

TEST(WindowIconProperty, ShowsAYellowWatchOnACoralDiscWithTransparentCorners) {
  const auto pictures = picturesBySize();
  ASSERT_TRUE(pictures.contains(64));
  const std::span<const std::uint32_t> pixels = pictures.at(64);
  const auto at = [&](int x, int y) {
    return unpack(static_cast<std::uint32_t>(pixels[y * 64 + x]));
  };
  for (const int y : {0, 63})
    for (const int x : {0, 63}) EXPECT_EQ(at(x, y).a, 0u) << "corner " << x << "," << y;
  int coral = 0;
  int yellow = 0;
  for (int y = 8; y < 56; ++y) {
    for (int x = 8; x < 56; ++x) {
      const Pixel p = at(x, y);
      // Each condition adds 0 or 1. The green ranges do not overlap, so no pixel counts as both
      // colours.
      coral += p.a == 255 && p.r >= 245 && p.g >= 80 && p.g <= 127 && p.b >= 75 && p.b <= 95;
      yellow += p.a == 255 && p.r >= 245 && p.g >= 200 && p.g <= 230 && p.b <= 80;
    }
  }
  // Each colour covers a real share of the middle of the picture, not a stray edge.
  EXPECT_GT(coral, 200);
  EXPECT_GT(yellow, 200);
}

}  // namespace
