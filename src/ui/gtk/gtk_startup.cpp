#include "ui/gtk/gtk_startup.h"

#include <fontconfig/fontconfig.h>

#include "ui/gtk/background.h"
#include "ui/gtk/gtk_icon.h"

namespace ui::gtk {

namespace {

// The ICO holds one image, a PNG that starts right after the 22-byte header
// and directory entry.
constexpr std::size_t kIcoImageOffset = 22;

}  // namespace

StartupWork::StartupWork(std::span<const unsigned char> iconIco)
    // FcInit is safe on any thread; a failure shows later as fonts falling
    // back, exactly as if Pango had called it.
    : fonts_(inBackground([] { FcInit(); })),
      icon_(std::make_unique<WindowIcon>(iconIco.size() > kIcoImageOffset
                                             ? iconIco.subspan(kIcoImageOffset)
                                             : std::span<const unsigned char>{})) {}

StartupWork::StartupWork(StartupWork&&) noexcept = default;
StartupWork& StartupWork::operator=(StartupWork&&) noexcept = default;
StartupWork::~StartupWork() = default;

void StartupWork::awaitFonts() {
  if (fonts_.valid()) fonts_.get();
}

void StartupWork::finish() {
  awaitFonts();
  icon_->awaitDecoding();
}

}  // namespace ui::gtk
