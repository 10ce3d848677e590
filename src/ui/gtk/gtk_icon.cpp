#include "ui/gtk/gtk_icon.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ui/gtk/background.h"

namespace ui::gtk {

namespace {

struct PngReader {
  std::span<const unsigned char> data;
  std::size_t at = 0;
};

extern "C" cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->data.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

extern "C" void onRealize(GtkWidget* window, gpointer icon) {
  static_cast<const WindowIcon*>(icon)->applyTo(window);
}

// Cairo keeps colours multiplied by their alpha; the property wants them
// plain, as 0xAARRGGBB.
std::uint32_t plainArgb(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0xFFU) return premultiplied;  // most pixels: no division
  if (alpha == 0) return 0;
  const auto channel = [&](int shift) {
    const std::uint32_t value = (premultiplied >> shift) & 0xFFU;
    return std::min<std::uint32_t>(0xFFU, (value * 0xFFU + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

// The property goes to the X server a slice of rows at a time, so that the
// whole picture is never held again as longs (twice its size).
constexpr int kRowsPerSlice = 16;

// Decoded into Cairo's image and turned plain in place, so that the picture
// is held once.
WindowIcon::Pixels decode(std::span<const unsigned char> png) {
  PngReader reader{png};
  WindowIcon::Pixels pixels;
  pixels.image.reset(cairo_image_surface_create_from_png_stream(readPng, &reader));
  cairo_surface_t* image = pixels.image.get();
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
    return {};
  }
  cairo_surface_flush(image);
  pixels.width = cairo_image_surface_get_width(image);
  pixels.height = cairo_image_surface_get_height(image);
  pixels.stride = cairo_image_surface_get_stride(image);
  const bool opaque = format == CAIRO_FORMAT_RGB24;
  for (int y = 0; y < pixels.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                 static_cast<std::ptrdiff_t>(y) * pixels.stride);
    for (int x = 0; x < pixels.width; ++x) {
      row[x] = opaque ? 0xFF000000U | (row[x] & 0xFFFFFFU) : plainArgb(row[x]);
    }
  }
  return pixels;
}

}  // namespace

WindowIcon::WindowIcon(std::span<const unsigned char> png)
    : png_(png), firstDecoding_(inBackground([png] { return decode(png); })) {}

WindowIcon::~WindowIcon() = default;

void WindowIcon::Pixels::Release::operator()(cairo_surface_t* image) const {
  cairo_surface_destroy(image);
}

const std::uint32_t* WindowIcon::Pixels::row(int y) const {
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image.get()) +
                                                static_cast<std::ptrdiff_t>(y) * stride);
}

void WindowIcon::awaitDecoding() const {
  if (firstDecoding_.valid()) firstDecoding_.wait();
}

WindowIcon::Pixels WindowIcon::decoded() const {
  return firstDecoding_.valid() ? firstDecoding_.get() : decode(png_);
}

void WindowIcon::attachTo(GtkWidget* window) const {
  g_signal_connect_after(window, "realize", G_CALLBACK(onRealize), const_cast<WindowIcon*>(this));
  if (gtk_widget_get_realized(window)) applyTo(window);
}

void WindowIcon::applyTo(GtkWidget* window) const {
  GdkWindow* gdkWindow = gtk_widget_get_window(window);
  if (gdkWindow == nullptr) return;
  const Pixels icon = decoded();
  if (icon.image == nullptr) return;
  Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
  const Window xid = GDK_WINDOW_XID(gdkWindow);
  const Atom property =
      gdk_x11_get_xatom_by_name_for_display(gdk_drawable_get_display(gdkWindow), "_NET_WM_ICON");

  // Xlib takes 32-bit property items as longs.
  std::vector<unsigned long> slice;
  slice.reserve(2 + static_cast<std::size_t>(kRowsPerSlice) * icon.width);
  slice.push_back(static_cast<unsigned long>(icon.width));
  slice.push_back(static_cast<unsigned long>(icon.height));
  int mode = PropModeReplace;
  for (int top = 0; top < icon.height; top += kRowsPerSlice) {
    for (int y = top; y < std::min(icon.height, top + kRowsPerSlice); ++y) {
      const std::uint32_t* row = icon.row(y);
      slice.insert(slice.end(), row, row + icon.width);
    }
    XChangeProperty(display, xid, property, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(slice.data()),
                    static_cast<int>(slice.size()));
    mode = PropModeAppend;
    slice.clear();
  }
}

}  // namespace ui::gtk
