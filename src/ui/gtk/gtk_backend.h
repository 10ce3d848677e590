#pragma once

#include <memory>
#include <span>

#include "ui/backend.h"
#include "ui/gtk_common/window_icon.h"

namespace ui::gtk {

// Initialises GTK+ from the command line, which may hold the toolkit's own
// options. Without a display to open it says so on standard error and
// returns false.
bool initialise(int& argc, char**& argv);

// The real backend: GTK+ 2 widgets, timerfd-driven timers on the default
// GLib main context, GtkMessageDialog boxes. gtk_init must have run.
class GtkBackend : public Backend {
 public:
  // `icon`: the windows' icon as the _NET_WM_ICON property holds it.
  explicit GtkBackend(std::span<const std::uint32_t> icon);
  ~GtkBackend() override;

  std::unique_ptr<FormPeer> makeForm(Form& form) override;
  std::unique_ptr<LabelPeer> makeLabel(Label& label) override;
  std::unique_ptr<ButtonPeer> makeButton(Button& button) override;
  std::unique_ptr<ProgressBarPeer> makeProgressBar(ProgressBar& bar) override;
  std::unique_ptr<TimerPeer> makeTimer(Timer& timer) override;

  BoxAnswer showBox(BoxKind kind, const std::string& title, const std::string& text,
                    const std::string& description) override;
  void run() override;
  void quit() override;
  [[noreturn]] void terminate() override;

  const gtk_common::WindowIcon& icon() const { return icon_; }

 private:
  gtk_common::WindowIcon icon_;
};

}  // namespace ui::gtk
