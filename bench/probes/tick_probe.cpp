// Tick punctuality of a real stage timer: Chronetta's two windows on the
// build's GTK backend, handed over to the second window, whose "Старт" starts the
// 600 ms stage. Each delivery is stamped (CLOCK_MONOTONIC) where the tick
// moves the stage's bar, a few microseconds after the timer source fired.
//
// Usage: tick_probe TICKS
// Prints "start MS" when the stage is started, "tick N MS" for each tick,
// and exits after TICKS ticks (at most 100: the bar is full then).
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/program.h"
#include "icon/icon.h"
#include "system/services.h"
#include "ui/application.h"
#include "ui/form.h"
// The toolkit's port, chosen when building.
#if defined(CHRONETTA_TOOLKIT_GTK3)
#include "ui/gtk3/backend.h"
namespace toolkit = ui::gtk3;
#else
#include "ui/gtk2/backend.h"
namespace toolkit = ui::gtk2;
#endif
#include "windows/source.h"
#include "windows/source2.h"

namespace {

int wantedTicks = 100;

double nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Stamps every position shown by one bar, then lets the real peer show it.
class StampingBar : public ui::ProgressBarPeer {
 public:
  explicit StampingBar(std::unique_ptr<ui::ProgressBarPeer> real) : real_(std::move(real)) {}
  void showPosition(int position, int min, int max) override {
    const double at = nowMs();
    real_->showPosition(position, min, max);
    if (position <= 0) return;
    std::printf("tick %d %.3f\n", position, at);
    std::fflush(stdout);
    if (position >= wantedTicks) std::_Exit(0);
  }

 private:
  std::unique_ptr<ui::ProgressBarPeer> real_;
};

class ProbeBackend : public toolkit::GtkBackend {
 public:
  using GtkBackend::GtkBackend;
  std::unique_ptr<ui::ProgressBarPeer> makeProgressBar(ui::ProgressBar& bar) override {
    auto real = GtkBackend::makeProgressBar(bar);
    if (bar.owner().name() != "Form2" || bar.name() != "ProgressBar1") return real;
    return std::make_unique<StampingBar>(std::move(real));
  }
};

// The examiner's road to the 600 ms stage: "Старт", the four "Далее" of the
// first window (the last one hands over), then "Старт" of the second.
extern "C" gboolean startStage(gpointer) {
  Form1->Button1->click();
  Form1->Button3->click();
  Form1->Button4->click();
  Form1->Button5->click();
  Form1->Button6->click();
  std::printf("start %.3f\n", nowMs());
  std::fflush(stdout);
  Form2->Button3->click();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "tick_probe: cannot open the display\n");
    return 2;
  }
  if (argc > 1) wantedTicks = std::atoi(argv[1]);
  if (wantedTicks < 1 || wantedTicks > 100) {
    std::fprintf(stderr, "usage: tick_probe TICKS (1 to 100)\n");
    return 2;
  }
  sys::Services services;
  services.platform.marker = "/";  // any existing path stands for the marker
  ProbeBackend backend(chronetta::windowIconProperty());
  ui::Application application(backend, argv[0]);
  const app::InterviewWindows windows(application, services);
  // Once the loop runs and the first window has been drawn.
  g_timeout_add(500, startStage, nullptr);
  application.run();
  return 0;
}
