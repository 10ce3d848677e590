#pragma once

#include <memory>
#include <span>

#include "ui/backend.h"
#include "ui/gtk/gtk_startup.h"

namespace ui::gtk {

// The real backend: GTK+ 2 widgets, timerfd-driven timers on the default
// GLib main context, GtkMessageDialog boxes. gtk_init must have run.
class GtkBackend : public Backend {
 public:
  // Takes over the start-up work begun before gtk_init.
  explicit GtkBackend(StartupWork work);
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

  const WindowIcon& icon() { return work_.icon(); }
  // To be called before anything lays out text: the first window shown, a
  // box.
  void awaitFonts() { work_.awaitFonts(); }
  // Waits for all of the start-up work begun on other threads.
  void finishStartupWork() { work_.finish(); }

 private:
  StartupWork work_;
};

}  // namespace ui::gtk
