#include "app/program.h"

#include <memory>

#include "clock/interview_clock.h"
#include "ui/application.h"
#include "windows/source.h"
#include "windows/source2.h"

namespace app {

int runProgram(ui::Backend& backend, const std::string& executablePath) {
  interview::fixLocalOffset();
  ui::Application application(backend, executablePath);

  // The first window runs its platform check as it is built.
  auto form1 = std::make_unique<TForm1>(application);
  Form1 = form1.get();
  if (application.endRequested()) return 0;
  application.setMainForm(*form1);

  auto form2 = std::make_unique<TForm2>(application);
  Form2 = form2.get();

  form1->show();
  application.run();

  Form2 = nullptr;
  Form1 = nullptr;
  return 0;
}

}  // namespace app
