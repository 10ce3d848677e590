#include "icon/icon.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::size_t kImageOffset = 22;

unsigned le16(Bytes b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

std::uint32_t le32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(le16(b, at)) | static_cast<std::uint32_t>(le16(b, at + 2))
                                                       << 16;
}

std::uint32_t be32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}

TEST(WindowIconFile, HeaderDescribesOne256x256ImageAtOffset22) {
  const Bytes ico = chronetta::windowIconIco();
  ASSERT_GT(ico.size(), kImageOffset + 33);  // header, directory entry, PNG signature and IHDR

  EXPECT_EQ(le16(ico, 0), 0u);    // reserved
  EXPECT_EQ(le16(ico, 2), 1u);    // type: icon
  EXPECT_EQ(le16(ico, 4), 1u);    // one image
  EXPECT_EQ(ico[6], 0u);          // width 256
  EXPECT_EQ(ico[7], 0u);          // height 256
  EXPECT_EQ(ico[8], 0u);          // no palette
  EXPECT_EQ(ico[9], 0u);          // reserved
  EXPECT_EQ(le16(ico, 10), 1u);   // planes
  EXPECT_EQ(le16(ico, 12), 32u);  // bits per pixel
  EXPECT_EQ(le32(ico, 14), ico.size() - kImageOffset);
  EXPECT_EQ(le32(ico, 18), kImageOffset);
}

TEST(WindowIconFile, ImageIsA256x256Rgba8Png) {
  const Bytes png = chronetta::windowIconIco().subspan(kImageOffset);
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_EQ(std::memcmp(png.data(), signature, sizeof signature), 0);
  ASSERT_EQ(be32(png, 8), 13u);
  ASSERT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
  EXPECT_EQ(be32(png, 16), 256u);
  EXPECT_EQ(be32(png, 20), 256u);
  EXPECT_EQ(png[24], 8u);  // bit depth
  EXPECT_EQ(png[25], 6u);  // colour type: RGBA
}

struct PngReader {
  Bytes data;
  std::size_t pos = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->data.size() - reader->pos < length) {
    return CAIRO_STATUS_READ_ERROR;
  }
  std::memcpy(out, reader->data.data() + reader->pos, length);
  reader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

struct Pixel {
  unsigned a, r, g, b;
};

class WindowIconPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    PngReader reader{chronetta::windowIconIco().subspan(kImageOffset)};
    surface_.reset(cairo_image_surface_create_from_png_stream(readPng, &reader));
    ASSERT_EQ(cairo_surface_status(surface_.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(surface_.get()), 256);
    ASSERT_EQ(cairo_image_surface_get_height(surface_.get()), 256);
    cairo_surface_flush(surface_.get());
  }

  // Cairo keeps premultiplied ARGB; for the opaque pixels checked here that is plain RGB.
  Pixel at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb;
    std::memcpy(&argb, row + x * 4, sizeof argb);
    return {argb >> 24, (argb >> 16) & 0xffu, (argb >> 8) & 0xffu, argb & 0xffu};
  }

  static bool isCoral(Pixel p) {
    return p.a == 255 && p.r >= 245 && p.g >= 80 && p.g <= 127 && p.b >= 75 && p.b <= 95;
  }
  static bool isYellow(Pixel p) {
    return p.a == 255 && p.r >= 245 && p.g >= 200 && p.g <= 230 && p.b <= 80;
  }

  struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

TEST_F(WindowIconPicture, CornersAreTransparent) {
  for (const int y : {0, 1, 254, 255}) {
    for (const int x : {0, 1, 254, 255}) {
      EXPECT_EQ(at(x, y).a, 0u) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(WindowIconPicture, CentreShowsYellowOnCoral) {
  int coral = 0;
  int yellow = 0;
  for (int y = 32; y < 224; ++y) {
    for (int x = 32; x < 224; ++x) {
      coral += isCoral(at(x, y)) ? 1 : 0;
      yellow += isYellow(at(x, y)) ? 1 : 0;
    }
  }
  // Each colour covers a real share of the middle of the picture, not a stray edge.
  EXPECT_GT(coral, 3000);
  EXPECT_GT(yellow, 3000);
}

}  // namespace
