#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "ui/backend.h"
#include "ui/bus_check/session_bus.h"
#include "ui/gtk_common/window_icon.h"

namespace ui::gtk_common {

// Initialises GTK from the command line, which may hold the toolkit's own
// options, with the accessibility bridge's bus made ready first
// (checkAccessibilityBus, which sets what it sets through
// `setForThisProgram`). Without a display to open it says so on standard
// error and returns false.
bool initialise(int& argc, char**& argv, bus_check::SetForThisProgram setForThisProgram);

// What both GTK backends do alike: the shared timerfd timers on the default
// GLib main context, GtkMessageDialog boxes, GTK's main loop, and the end of
// the program when the display goes away. Each port adds its widgets and its
// forms' style. GTK must be initialised.
class BackendBase : public Backend {
 public:
  ~BackendBase() override;

  std::unique_ptr<LabelPeer> makeLabel(Label& label) override;
  std::unique_ptr<ButtonPeer> makeButton(Button& button) override;
  std::unique_ptr<ProgressBarPeer> makeProgressBar(ProgressBar& bar) override;
  std::unique_ptr<TimerPeer> makeTimer(Timer& timer) override;

  BoxAnswer showBox(BoxKind kind, const std::string& title, const std::string& text,
                    const std::string& description) override;
  void run() override;
  void quit() override;
  [[noreturn]] void terminate() override;

  const WindowIcon& icon() const { return icon_; }

 protected:
  // `icon`: the windows' icon as the _NET_WM_ICON property holds it.
  explicit BackendBase(std::span<const std::uint32_t> icon);

 private:
  WindowIcon icon_;
};

}  // namespace ui::gtk_common
