/*
 * Builds the first interview window from a table and runs its stages. Button1Click takes the start
 * time and starts Timer1; the Next buttons then stop their own stage's timer and start the
 * following one, until Button6Click hands over to Form2. Button2Click can end the interview from
 * any of these stages: it resets the controls, takes the end time and shows the results. Form2
 * must exist before Button1 is clicked, since that handler writes the shared start time into its
 * label.
 */
#include "windows/source.h"

#include "clock/interview_clock.h"
#include "stages/stage.h"
#include "system/services.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/description.h"
#include "windows/fonts.h"
#include "windows/messages.h"
#include "windows/site_config.h"
#include "windows/site_link.h"
#include "windows/source2.h"

TForm1* Form1 = nullptr;
// Empty until Button1Click fills it. Button2 starts disabled, so its handler does not work out a
// duration from an empty start.
std::string TimeStart1;
std::string TimeStop1;

namespace {

using namespace windows::fonts;
using Row = ui::ControlRow<TForm1>;
constexpr bool on = true;
constexpr bool off = false;
// Tab column of labels and timers. The numbers 0 to 9 each occur once and do not follow the rows:
// ProgressBar1 has 0, Button1 above it has 1.
constexpr int none = -1;

// C(Label1) becomes `&TForm1::Label1, "Label1"`: member and name come from one word and cannot
// drift apart. The #undef after the table ends the use of so short a macro name.
#define C(name) &TForm1::name, #name

// clang-format off
const Row kDescription[] = {
  // control       left top width height caption                                                              font           enabled tab  interval handler
  // Header
  {C(Label1),        32,  16, 233, 33, "1. ЧТЕНИЕ ТЕКСТА",                                                   kSectionHead,  on,  none,    0, nullptr},
  {C(Button1),      616,  16,  75, 33, "Старт",                                                              kStart,        on,     1,    0, &TForm1::Button1Click},
  {C(Button2),      693,  16,  75, 33, "Стоп",                                                               kStop,         off,    4,    0, &TForm1::Button2Click},
  {C(Label14),       32,  64, 629, 23, "Предложить обучающемуся познакомиться с текстом для чтения вслух",   kText,         on,  none,    0, nullptr},
  // Stage 1 preparation
  {C(Label5),        32, 104, 467, 23, "Подготовка к чтению вслух. Чтение текста про себя:",                 kText,         on,  none,    0, nullptr},
  {C(ProgressBar1),  32, 128, 664, 20, nullptr,                                                              kNone,         on,     0,    0, nullptr},
  {C(Button3),      704, 128,  64, 20, "Далее",                                                              kSmall,        off,    6,    0, &TForm1::Button3Click},
  {C(Label2),        32, 152,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label4),       344, 152,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label3),       663, 152,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer1),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1200, &TForm1::Timer1Timer},
  // Stage 1 reading aloud
  {C(Label6),        32, 184, 186, 23, "Чтение текста вслух:",                                               kText,         on,  none,    0, nullptr},
  {C(ProgressBar2),  32, 208, 663, 20, nullptr,                                                              kNone,         on,     2,    0, nullptr},
  {C(Button4),      704, 208,  64, 20, "Далее",                                                              kSmall,        off,    7,    0, &TForm1::Button4Click},
  {C(Label7),        32, 232,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label8),       344, 232,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label9),       662, 232,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer2),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1200, &TForm1::Timer2Timer},
  // Stage 2 preparation
  {C(Label10),       32, 264, 278, 23, "Подготовка к пересказу текста:",                                     kText,         on,  none,    0, nullptr},
  {C(ProgressBar3),  32, 288, 663, 20, nullptr,                                                              kNone,         on,     3,    0, nullptr},
  {C(Button5),      704, 288,  64, 20, "Далее",                                                              kSmall,        off,    8,    0, &TForm1::Button5Click},
  {C(Label11),       32, 312,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label12),      344, 312,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label13),      662, 312,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer3),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1200, &TForm1::Timer3Timer},
  // Heading of section 2
  {C(Label15),       32, 344, 480, 33, "2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ",                                    kSectionHead,  on,  none,    0, nullptr},
  // Stage 2 answer
  {C(Label24),       32, 392, 418, 23, "Задание по тексту. Пересказ. Ответ на вопрос:",                      kText,         on,  none,    0, nullptr},
  {C(ProgressBar4),  32, 416, 664, 20, nullptr,                                                              kNone,         on,     5,    0, nullptr},
  {C(Button6),      704, 416,  64, 20, "Далее",                                                              kSmall,        off,    9,    0, &TForm1::Button6Click},
  {C(Label16),       32, 440,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label18),      240, 440,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label19),      479, 440,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label17),      663, 440,  30, 16, "3:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer4),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1800, &TForm1::Timer4Timer},
  // Result lines
  {C(Label20),       32, 472, 330, 23, interview::kStartPrefix,                                              kStartLine,    on,  none,    0, nullptr},
  {C(Label21),       32, 496, 360, 23, interview::kEndPrefix,                                                kEndLine,      on,  none,    0, nullptr},
  {C(Label23),       32, 536, 332, 23, interview::kDurationPrefix,                                           kDurationLine, on,  none,    0, nullptr},
  // Footer
  {C(Label22),      344, 576, 119, 16, windows::kSiteCaption,                                                kFooter,       on,  none,    0, &TForm1::Label22Click},
};
// clang-format on

#undef C

}  // namespace

TForm1::TForm1(ui::Application& app, const sys::Services& services)
    : ui::Form(app, "Form1", "Хронетта - версия 1.22.12.29"), services_(services) {
  // Has to come first: the table covers Label22, which the next line already uses.
  ui::applyDescription<TForm1>(*this, kDescription);
  // The same constant that openSite() hands to the browser, so link and click agree on one
  // address.
  Label22->setLinkAddress(windows::kSiteAddress);
  finishBuilding();
  // Last, so the form is fully built when FormCreate opens its box or requests the end.
  app.dispatch([this] { FormCreate(this); });
}

void TForm1::FormCreate(ui::Object*) {
  // Without the marker start-up ends once the box is closed.
  if (services_.platform.supported()) return;
  app().messageBox(windows::kUnsupportedSystem);
  app().requestEnd();
}

std::string TForm1::results() const {
  // Reads the labels, not the stored times, so the text matches the window; the three captions
  // must be set before the call.
  return ui::access::linesOf({Label20->caption(), Label21->caption(), Label23->caption()});
}

void TForm1::Label22Click(ui::Object*) {
  windows::openSite(app(), services_);
}

void TForm1::Button1Click(ui::Object*) {
  TimeStart1 = interview::takeTime(services_.clock);
  // Copied instead of reading the clock again, so both windows show the same start.
  TimeStart2 = TimeStart1;
  Timer1->setEnabled(true);
  Button1->setEnabled(false);
  Button2->setEnabled(true);
  Button3->setEnabled(true);
  Label20->setCaption(interview::kStartPrefix + TimeStart1);
  // Back to the bare prefixes, as the end and duration of an earlier interview would otherwise
  // stay beside the new start.
  Label21->setCaption(interview::kEndPrefix);
  Label23->setCaption(interview::kDurationPrefix);
  Form2->Label20->setCaption(interview::kStartPrefix + TimeStart2);
}

// Works the same whichever stage is running: the Next buttons, bars and timers are all reset
// without asking which is active, since disabling a disabled timer changes nothing. Button1 is
// enabled again for another interview.
void TForm1::Button2Click(ui::Object*) {
  Button2->setEnabled(false);
  Button1->setEnabled(true);
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  Button5->setEnabled(false);
  Button6->setEnabled(false);
  ProgressBar1->setPosition(0);
  ProgressBar2->setPosition(0);
  ProgressBar3->setPosition(0);
  ProgressBar4->setPosition(0);
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  Timer3->setEnabled(false);
  Timer4->setEnabled(false);
  // Taken before the box opens, so the time it stays open does not count toward the duration.
  TimeStop1 = interview::takeTime(services_.clock);
  Label21->setCaption(interview::kEndPrefix + TimeStop1);
  Label23->setCaption(interview::kDurationPrefix + interview::durationText(TimeStart1, TimeStop1));
  // Comes last because results() reads the captions set just above, and the timers are off by the
  // time the box opens.
  app().messageBox(interview::kEndMessage, results());
}

// Moves the running timer and the enabled Next button on together, from preparation to reading
// aloud. ProgressBar1 is left where it stands, so after an early click it stays partly filled
// until Button2Click clears it.
void TForm1::Button3Click(ui::Object*) {
  Timer1->setEnabled(false);
  Timer2->setEnabled(true);
  Button3->setEnabled(false);
  Button4->setEnabled(true);
}

void TForm1::Button4Click(ui::Object*) {
  Timer2->setEnabled(false);
  // A newly enabled timer begins with a full interval, so the first tick comes 1200 ms after the
  // click, however far Timer2 had got.
  Timer3->setEnabled(true);
  Button4->setEnabled(false);
  Button5->setEnabled(true);
}

void TForm1::Button5Click(ui::Object*) {
  Timer3->setEnabled(false);
  Timer4->setEnabled(true);
  Button5->setEnabled(false);
  Button6->setEnabled(true);
}

// Swaps windows instead of starting another timer. The same interview goes on in Form2 with
// Button3 as its available step, so TimeStart2 gets the start taken in Button1Click, not the
// moment of this click, and no end time is taken.
void TForm1::Button6Click(ui::Object*) {
  Button6->setEnabled(false);
  hide();
  Form2->show();
  Form2->Button2->setEnabled(false);
  Form2->Button1->setEnabled(false);
  Form2->Button3->setEnabled(true);
  TimeStart2 = TimeStart1;
  Timer4->setEnabled(false);
}

// The bar, timer and Next button passed to stages::step() must belong to the same stage. A range
// of 0 to 100 in steps of 1 takes 100 ticks: at 1200 ms that is 120 s, the 2:00 at the end of the
// scale.
void TForm1::Timer1Timer(ui::Object*) {
  stages::step(*ProgressBar1, *Timer1, *Button3);
}
void TForm1::Timer2Timer(ui::Object*) {
  stages::step(*ProgressBar2, *Timer2, *Button4);
}
void TForm1::Timer3Timer(ui::Object*) {
  stages::step(*ProgressBar3, *Timer3, *Button5);
}
// Here the interval is 1800 ms, so 100 ticks make 180 s, matching the 3:00 mark under this bar.
void TForm1::Timer4Timer(ui::Object*) {
  stages::step(*ProgressBar4, *Timer4, *Button6);
}
