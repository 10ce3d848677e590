// Build-time tool: draws the Chronetta window icon (a flat yellow stopwatch on a round
// coral-red disc) with Cairo and writes it as a PNG of any size, as a single-image ICO
// file, or as a C++ source file that embeds the ICO bytes.
//
//   make_icon --png SIZE FILE   PNG of SIZE x SIZE pixels
//   make_icon --ico FILE        ICO holding one 256 x 256 RGBA PNG
//   make_icon --cpp FILE        C++ source defining chronetta::kIconIco / kIconIcoSize
//
// Several of these may be given in one run; each is carried out in order.

#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
constexpr int kIcoSize = 256;
constexpr int kMaxSize = 1024;
constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconDirEntrySize = 16;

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

Bytes renderPng(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double scale = size / 256.0;
  cairo_scale(cr, scale, scale);
  drawIcon(cr, size);
  const cairo_status_t drawStatus = cairo_status(cr);
  cairo_destroy(cr);

  Bytes png;
  cairo_status_t status = drawStatus;
  if (status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
  }
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(status));
  }
  return png;
}

void putLe16(Bytes& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value & 0xffu));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xffu));
}

void putLe32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<unsigned char>((value >> shift) & 0xffu));
  }
}

// One-image icon file: ICONDIR (6 bytes), one ICONDIRENTRY (16 bytes), then the PNG.
// Cairo writes an RGBA PNG only while some pixel is not opaque; the transparent corners
// outside the disc keep it so.
Bytes makeIco() {
  const Bytes png = renderPng(kIcoSize);
  Bytes ico;
  putLe16(ico, 0);   // reserved
  putLe16(ico, 1);   // type: icon
  putLe16(ico, 1);   // image count
  ico.push_back(0);  // width 0 means 256
  ico.push_back(0);  // height 0 means 256
  ico.push_back(0);  // colour count: not a palette image
  ico.push_back(0);  // reserved
  putLe16(ico, 1);   // colour planes
  putLe16(ico, 32);  // bits per pixel
  putLe32(ico, static_cast<std::uint32_t>(png.size()));
  putLe32(ico, kIconDirSize + kIconDirEntrySize);  // the image follows the directory
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

std::string toCppSource(const Bytes& ico) {
  std::string src =
      "// Generated by make_icon: the window icon as an ICO file. Do not edit.\n"
      "#include <cstddef>\n\n"
      "namespace chronetta {\n\n"
      "extern const unsigned char kIconIco[];\n"
      "extern const std::size_t kIconIcoSize;\n\n"
      "const unsigned char kIconIco[] = {";
  char hex[8];
  for (std::size_t i = 0; i < ico.size(); ++i) {
    src += i % 16 == 0 ? "\n    " : " ";
    std::snprintf(hex, sizeof hex, "0x%02x,", static_cast<unsigned>(ico[i]));
    src += hex;
  }
  src +=
      "\n};\n\n"
      "const std::size_t kIconIcoSize = sizeof kIconIco;\n\n"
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

int usage() {
  std::cerr << "usage: make_icon [--png SIZE FILE]... [--ico FILE] [--cpp FILE]\n"
               "  --png SIZE FILE  write the icon as a SIZE x SIZE PNG (1.."
            << kMaxSize
            << ")\n"
               "  --ico FILE       write an ICO file holding the 256 x 256 PNG\n"
               "  --cpp FILE       write C++ source embedding that ICO file\n";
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
      } else if (option == "--ico" && remaining >= 1) {
        const Bytes ico = makeIco();
        writeFile(std::string(args[i + 1]), ico.data(), ico.size());
        i += 1;
      } else if (option == "--cpp" && remaining >= 1) {
        const std::string src = toCppSource(makeIco());
        writeFile(std::string(args[i + 1]), src.data(), src.size());
        i += 1;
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
