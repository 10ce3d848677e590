#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <span>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace ui::gtk {

// The windows' icon, given to each toplevel window as the window manager's
// _NET_WM_ICON when GTK makes its X window, before it is mapped. The first
// window's copy is decoded on a thread of its own while the program starts;
// a later window (or box) decodes it again, which takes a few milliseconds,
// rather than have every running program hold the picture. GTK's own icon support would keep
// another copy of the pixels, convert them all at once into longs for the property and render them
// into a pixmap and mask for the old WM_HINTS: several times the picture's size, and time spent
// before the window can appear.
class WindowIcon {
 public:
  // `png`: the picture as a PNG file, which must outlive the icon; a
  // damaged one gives no icon. Decoding starts at once.
  explicit WindowIcon(std::span<const unsigned char> png);
  ~WindowIcon();
  WindowIcon(const WindowIcon&) = delete;
  WindowIcon& operator=(const WindowIcon&) = delete;

  // Gives a toplevel window the icon as soon as its X window exists (now,
  // if it does already).
  void attachTo(GtkWidget* window) const;
  // Gives a toplevel window whose X window exists the icon (waiting for
  // the first decoding if need be).
  void applyTo(GtkWidget* window) const;
  // Waits until the first decoding is done.
  void awaitDecoding() const;

  // The picture as the property wants it: plain (not premultiplied)
  // 0xAARRGGBB, row by row; no image when there is none.
  struct Pixels {
    struct Release {
      void operator()(cairo_surface_t* image) const;
    };
    std::unique_ptr<cairo_surface_t, Release> image;
    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint32_t* row(int y) const;
  };

 private:
  Pixels decoded() const;

  std::span<const unsigned char> png_;
  mutable std::future<Pixels> firstDecoding_;
};

}  // namespace ui::gtk
