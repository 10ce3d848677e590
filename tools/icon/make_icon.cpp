// Build-time tool: draws the Chronetta window icon (a flat yellow stopwatch on a round
// coral-red disc) with Cairo and writes it as a PNG of any size, or as a C++ source file
// that holds it ready for the window manager at several sizes.
//
//   make_icon --png SIZE FILE     PNG of SIZE x SIZE pixels
//   make_icon --cpp FILE SIZES    C++ source defining chronetta::kWindowIcon and
//                                 kWindowIconLength: the _NET_WM_ICON items for each
//                                 of SIZES (a comma-separated list, e.g. 16,32,48)
//
// Several of these may be given in one run; each is carried out in order.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxSize = 1024;

struct Colour {
  double r;
  double g;
  double b;
};

constexpr Colour rgb(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}

constexpr Colour kCoral = rgb(255, 107, 85);
constexpr Colour kCoralDeep = rgb(226, 74, 58);
constexpr Colour kYellow = rgb(255, 210, 40);
constexpr Colour kYellowShade = rgb(240, 170, 20);
constexpr Colour kFace = rgb(255, 248, 224);

void setColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// A push button on the watch's rim: a stem and a wider cap, drawn pointing straight up
// from the watch centre at (0, 0) in the current user space.
void rimButton(cairo_t* cr, double rimRadius, double stemWidth, double stemLength, double capWidth,
               double capHeight) {
  const double stemTop = -(rimRadius + stemLength);
  cairo_rectangle(cr, -stemWidth / 2, stemTop, stemWidth, stemLength + 4);
  cairo_fill(cr);
  roundedRect(cr, -capWidth / 2, stemTop - capHeight + 2, capWidth, capHeight, capHeight / 3);
  cairo_fill(cr);
}

// Proportions of the watch in the 256 x 256 design space. Small renderings use a bigger,
// plainer watch (no tick marks, no elapsed sector, thicker hand) that still reads at 16 to
// 32 pixels.
struct Proportions {
  bool detailed;
  double rim;  // outer radius of the case
  double ringWidth;
  double crownStemWidth;
  double crownWidth;
  double crownHeight;
  double sideStemWidth;
  double sideWidth;
  double sideHeight;
  double handWidth;
  double handInset;  // gap between the hand's tip and the case
  double hubRadius;
};

constexpr Proportions kLarge{true, 78, 18, 20, 50, 18, 16, 30, 14, 9, 14, 11};
constexpr Proportions kSmall{false, 86, 26, 28, 62, 26, 20, 34, 16, 20, 4, 14};
constexpr Proportions kTiny{false, 86, 26, 28, 62, 26, 20, 34, 16, 26, 4, 14};

const Proportions& proportionsFor(int pixelSize) {
  if (pixelSize <= 16) {
    return kTiny;
  }
  return pixelSize <= 32 ? kSmall : kLarge;
}

void drawDial(cairo_t* cr, double face, double handAngle) {
  // The elapsed part of the dial, from twelve to the hand.
  cairo_set_source_rgba(cr, kCoral.r, kCoral.g, kCoral.b, 0.22);
  cairo_move_to(cr, 0, 0);
  cairo_arc(cr, 0, 0, face - 6, -kPi / 2, -kPi / 2 + handAngle);
  cairo_close_path(cr);
  cairo_fill(cr);

  // Twelve ticks, the quarter ones longer.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, kYellowShade);
  for (int i = 0; i < 12; ++i) {
    const bool quarter = i % 3 == 0;
    const double a = 2 * kPi * i / 12.0;
    const double outer = face - 8;
    const double inner = outer - (quarter ? 14 : 8);
    cairo_set_line_width(cr, quarter ? 7 : 5);
    cairo_move_to(cr, inner * std::sin(a), -inner * std::cos(a));
    cairo_line_to(cr, outer * std::sin(a), -outer * std::cos(a));
    cairo_stroke(cr);
  }
}

// Draws the icon in the 256 x 256 design space; the caller scales it to the target size.
void drawIcon(cairo_t* cr, int pixelSize) {
  const Proportions& p = proportionsFor(pixelSize);
  const double face = p.rim - p.ringWidth;
  const double handAngle = 2 * kPi * 10.0 / 60.0;  // ten past

  // Background disc.
  setColour(cr, kCoral);
  cairo_arc(cr, 128, 128, 124, 0, 2 * kPi);
  cairo_fill(cr);

  // The watch sits a little below the middle to leave room for the crown.
  cairo_save(cr);
  cairo_translate(cr, 128, 142);

  // Side button at half past one, the crown on top, then the case and its face.
  setColour(cr, kYellow);
  cairo_save(cr);
  cairo_rotate(cr, kPi / 4);
  rimButton(cr, p.rim - 6, p.sideStemWidth, 14, p.sideWidth, p.sideHeight);
  cairo_restore(cr);
  rimButton(cr, p.rim - 6, p.crownStemWidth, 16, p.crownWidth, p.crownHeight);
  cairo_arc(cr, 0, 0, p.rim, 0, 2 * kPi);
  cairo_fill(cr);
  setColour(cr, kFace);
  cairo_arc(cr, 0, 0, face, 0, 2 * kPi);
  cairo_fill(cr);

  if (p.detailed) {
    drawDial(cr, face, handAngle);
  }

  // Hand and hub.
  const double handLength = face - p.handInset;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, p.handWidth);
  setColour(cr, kCoralDeep);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, handLength * std::sin(handAngle), -handLength * std::cos(handAngle));
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, p.hubRadius, 0, 2 * kPi);
  cairo_fill(cr);
  if (p.detailed) {
    setColour(cr, kFace);
    cairo_arc(cr, 0, 0, 4, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The icon drawn at `size` into a new image, premultiplied ARGB.
cairo_surface_t* renderSurface(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double scale = size / 256.0;
  cairo_scale(cr, scale, scale);
  drawIcon(cr, size);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  }
  return surface;
}

Bytes renderPng(int size) {
  cairo_surface_t* surface = renderSurface(size);
  Bytes png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  }
  return png;
}

// Cairo keeps colours multiplied by their alpha; the window manager wants
// them plain, as 0xAARRGGBB.
std::uint32_t plainArgb(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0xffu || alpha == 0) return alpha == 0 ? 0 : premultiplied;
  std::uint32_t plain = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t value = (premultiplied >> shift) & 0xffu;
    plain |= std::min<std::uint32_t>(0xffu, (value * 0xffu + alpha / 2) / alpha) << shift;
  }
  return plain;
}

// The icon at `size` as the _NET_WM_ICON property holds it: its width, its
// height, then its pixels row by row.
std::vector<std::uint32_t> renderProperty(int size) {
  cairo_surface_t* surface = renderSurface(size);
  std::vector<std::uint32_t> items{static_cast<std::uint32_t>(size),
                                   static_cast<std::uint32_t>(size)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t argb = 0;
      std::memcpy(&argb, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof argb);
      items.push_back(plainArgb(argb));
    }
  }
  cairo_surface_destroy(surface);
  return items;
}

// Nothing is left to decode or convert while the program starts.
std::string toCppSource(const std::vector<int>& sizes) {
  std::string src =
      "// Generated by make_icon: the window icon as the _NET_WM_ICON property\n"
      "// holds it, at each size a window manager asks for. Do not edit.\n"
      "#include <cstddef>\n"
      "#include <cstdint>\n\n"
      "namespace chronetta {\n\n"
      "extern const std::uint32_t kWindowIcon[];\n"
      "extern const std::size_t kWindowIconLength;\n\n"
      "const std::uint32_t kWindowIcon[] = {";
  char hex[16];
  for (const int size : sizes) {
    const std::vector<std::uint32_t> items = renderProperty(size);
    src += "\n    // " + std::to_string(size) + " x " + std::to_string(size);
    for (std::size_t i = 0; i < items.size(); ++i) {
      src += i % 8 == 0 ? "\n    " : " ";
      std::snprintf(hex, sizeof hex, "0x%08x,", static_cast<unsigned>(items[i]));
      src += hex;
    }
  }
  src +=
      "\n};\n\n"
      "const std::size_t kWindowIconLength = sizeof kWindowIcon / sizeof kWindowIcon[0];\n\n"
      "}  // namespace chronetta\n";
  return src;
}

void writeFile(const std::string& path, const void* data, std::size_t size) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path());
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

int parseSize(std::string_view text) {
  int size = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || size > kMaxSize) {
      return 0;
    }
    size = size * 10 + (c - '0');
  }
  return size <= kMaxSize ? size : 0;
}

// "16,32,48" as sizes; empty when any of them is not a size.
std::vector<int> parseSizes(std::string_view text) {
  std::vector<int> sizes;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const int size = parseSize(text.substr(at, comma - at));
    if (size == 0) return {};
    sizes.push_back(size);
    at = comma + 1;
  }
  return sizes;
}

int usage() {
  std::cerr << "usage: make_icon [--png SIZE FILE]... [--cpp FILE SIZES]\n"
               "  --png SIZE FILE   write the icon as a SIZE x SIZE PNG (1.."
            << kMaxSize
            << ")\n"
               "  --cpp FILE SIZES  write C++ source holding the window icon at SIZES\n"
               "                    (comma-separated) as the window manager takes it\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    return usage();
  }
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view option = args[i];
      const std::size_t remaining = args.size() - i - 1;
      if (option == "--png" && remaining >= 2) {
        const int size = parseSize(args[i + 1]);
        if (size == 0) {
          std::cerr << "make_icon: bad size '" << args[i + 1] << "'\n";
          return usage();
        }
        const Bytes png = renderPng(size);
        writeFile(std::string(args[i + 2]), png.data(), png.size());
        i += 2;
      } else if (option == "--cpp" && remaining >= 2) {
        const std::vector<int> sizes = parseSizes(args[i + 2]);
        if (sizes.empty()) {
          std::cerr << "make_icon: bad sizes '" << args[i + 2] << "'\n";
          return usage();
        }
        const std::string src = toCppSource(sizes);
        writeFile(std::string(args[i + 1]), src.data(), src.size());
        i += 2;
      } else {
        return usage();
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "make_icon: " << e.what() << '\n';
    return 1;
  }
  return EXIT_SUCCESS;
}
