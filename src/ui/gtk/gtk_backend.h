#pragma once

#include <memory>
#include <span>

#include "ui/backend.h"

namespace ui::gtk {

class WindowIcon;

// The real backend: GTK+ 2 widgets, timerfd-driven timers on the default
// GLib main context, GtkMessageDialog boxes. gtk_init must have run.
class GtkBackend : public Backend {
 public:
  // `iconIco` holds the windows' icon as an ICO file with one PNG image.
  explicit GtkBackend(std::span<const unsigned char> iconIco);
  ~GtkBackend() override;

  std::unique_ptr<FormPeer> makeForm(Form& form) override;
  std::unique_ptr<LabelPeer> makeLabel(Label& label) override;
  std::unique_ptr<ButtonPeer> makeButton(Button& button) override;
  std::unique_ptr<ProgressBarPeer> makeProgressBar(ProgressBar& bar) override;
  std::unique_ptr<TimerPeer> makeTimer(Timer& timer) override;

  BoxAnswer showBox(BoxKind kind, const std::string& title, const std::string& text) override;
  void run() override;
  void quit() override;
  [[noreturn]] void terminate() override;

  const WindowIcon& icon() const { return *icon_; }

 private:
  std::unique_ptr<WindowIcon> icon_;
};

}  // namespace ui::gtk
