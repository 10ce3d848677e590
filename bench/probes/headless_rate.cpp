// Whole interviews on the headless backend in virtual time: every stage runs
// until its bar is full, the last one ends the interview with the end
// message, and "Заново" returns to the first window for the next one.
//
// Usage: headless_rate SECONDS
// Prints "interviews N", "seconds S" and "virtual_ms V" after running for
// about SECONDS of real time.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "system/services.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lets a stage run until its bar is full: 100 ticks of its timer.
void runStage(ui::headless::HeadlessBackend& backend, const ui::Timer& timer) {
  backend.advance(static_cast<ui::headless::HeadlessBackend::Ms>(timer.interval()) * 100);
}

bool runInterview(ui::headless::HeadlessBackend& backend) {
  Form1->Button1->click();  // "Старт"
  runStage(backend, *Form1->Timer1);
  Form1->Button3->click();
  runStage(backend, *Form1->Timer2);
  Form1->Button4->click();
  runStage(backend, *Form1->Timer3);
  Form1->Button5->click();
  runStage(backend, *Form1->Timer4);
  Form1->Button6->click();  // hand-over
  Form2->Button3->click();  // "Старт"
  runStage(backend, *Form2->Timer1);
  Form2->Button4->click();
  runStage(backend, *Form2->Timer2);
  Form2->Button5->click();
  const std::size_t boxes = backend.boxes().size();
  runStage(backend, *Form2->Timer3);  // its full bar ends the interview
  const bool ended = backend.boxes().size() == boxes + 1 && Form2->Button1->enabled();
  Form2->Button1->click();  // "Заново"
  backend.clearBoxes();
  return ended;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: headless_rate SECONDS\n");
    return 2;
  }
  sys::Services services;
  services.platform.marker = "/";  // any existing path stands for the marker
  ui::headless::HeadlessBackend backend;
  ui::Application application(backend, "chronetta");
  const app::InterviewWindows windows(application, services);

  const auto begin = Clock::now();
  const auto until = begin + std::chrono::duration<double>(seconds);
  const auto virtualBegin = backend.now();
  long count = 0;
  do {
    if (!runInterview(backend)) {
      std::fprintf(stderr, "headless_rate: interview %ld did not end as scripted\n", count + 1);
      return 1;
    }
    ++count;
  } while (Clock::now() < until);
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  std::printf("interviews %ld\nseconds %.6f\nvirtual_ms %lld\n", count, elapsed,
              static_cast<long long>(backend.now() - virtualBegin));
  return 0;
}
