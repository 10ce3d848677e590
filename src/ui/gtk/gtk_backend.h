#pragma once

#include <span>

#include "ui/backend.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace ui::gtk {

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

  GdkPixbuf* icon();

 private:
  std::span<const unsigned char> iconIco_;
  GdkPixbuf* icon_ = nullptr;
};

}  // namespace ui::gtk
