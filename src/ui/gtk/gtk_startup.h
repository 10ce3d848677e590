#pragma once

#include <future>
#include <memory>
#include <span>

namespace ui::gtk {

class WindowIcon;

// The start-up work that needs no display, begun before gtk_init on threads
// of its own so that it overlaps GTK's start-up and the building of the
// windows: fontconfig reads its configuration (a third of what a program
// that shows text does before its window appears) and the window icon is
// decoded.
class StartupWork {
 public:
  // `iconIco`: the windows' icon as an ICO file with one PNG image.
  explicit StartupWork(std::span<const unsigned char> iconIco);
  StartupWork(StartupWork&&) noexcept;
  StartupWork& operator=(StartupWork&&) noexcept;
  ~StartupWork();  // waits for what is still running

  // Waits until fontconfig is ready. Pango must not make its font map
  // before: it would read the whole configuration a second time, at once.
  void awaitFonts();
  // Waits until all of it is done.
  void finish();
  WindowIcon& icon() { return *icon_; }

 private:
  std::future<void> fonts_;
  std::unique_ptr<WindowIcon> icon_;
};

}  // namespace ui::gtk
