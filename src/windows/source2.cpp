/*
 * Runs three timed stages in a row, preparation, answer and conversation, each with its own bar
 * and timer. Button3 starts the first, Button4 and Button5 pass to the next by swapping timers,
 * and the interview ends when the third bar fills or Button2 is pressed. Both endings take the
 * stop time, count the duration from the start held in TimeStart1, empty the bars of both windows
 * and show the result lines in a box. Button1 then goes back to the first window. The endings and
 * Button1 work on Form1 directly, so that window has to exist before they run.
 */
#include "windows/source2.h"

#include "clock/interview_clock.h"
#include "stages/stage.h"
#include "system/services.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/description.h"
#include "windows/fonts.h"
#include "windows/site_config.h"
#include "windows/site_link.h"
#include "windows/source.h"

TForm2* Form2 = nullptr;
// A copy of TimeStart1, not a clock reading of its own, so durations here cover the first window's
// sections as well. Like TimeStop2 it is a time of day without a date.
std::string TimeStart2;
std::string TimeStop2;

namespace {

using namespace windows::fonts;
using Row = ui::ControlRow<TForm2>;
// Short names for the enabled column, to keep the table rows aligned and readable.
constexpr bool on = true;
constexpr bool off = false;
// Fills the tab column of labels and timers, which take no place in the tab order. The buttons and
// bars share the numbers 0 to 7, each used once, so a new control needs a free number or a
// renumbering.
constexpr int none = -1;

// Expands to two initialisers, the pointer to the member and its name as text, so that the two
// cannot drift apart when a control is renamed. It is undefined again after the table because so
// short a macro name would clash easily.
#define C(name) &TForm2::name, #name

// clang-format off
const Row kDescription[] = {
  // control       left top width height caption                                                              font           enabled tab  interval handler
  // Header
  {C(Label14),       32,  16, 584, 46, "3. Предложить обучающемуся выбрать вариант беседы и выдать \n"
                                       "соответствующую карточку с планом монологического ответа",           kText,         on,  none,    0, nullptr},
  {C(Button3),      616,  16,  75, 33, "Старт",                                                              kStart,        on,     5,    0, &TForm2::Button3Click},
  {C(Button2),      693,  16,  75, 33, "Стоп",                                                               kStop,         off,    0,    0, &TForm2::Button2Click},
  {C(Button1),      616,  56, 152, 33, "Заново",                                                             kAgain,        off,    4,    0, &TForm2::Button1Click},
  {C(Label1),        32,  72, 182, 33, "3.1. МОНОЛОГ",                                                       kSectionHead,  on,  none,    0, nullptr},
  {C(Label15),       32, 120, 634, 46, "Предложить обучающемуся ознакомиться с планом ответа. \r\n"
                                       "Предупредить, что высказывание не должно занимать более 3-х минут\r\n", kText,      on,  none,    0, nullptr},
  // Stage 3.1 preparation
  {C(Label16),       32, 176, 343, 23, "Подготовка к монологическому ответу:",                               kText,         on,  none,    0, nullptr},
  {C(ProgressBar1),  32, 200, 664, 20, nullptr,                                                              kNone,         on,     1,    0, nullptr},
  {C(Button4),      704, 200,  64, 20, "Далее",                                                              kSmall,        off,    6,    0, &TForm2::Button4Click},
  {C(Label2),        32, 224,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label4),       344, 224,  38, 16, "00:30",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label3),       663, 224,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer1),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none,  600, &TForm2::Timer1Timer},
  // Stage 3.1 answer
  {C(Label17),       32, 248, 341, 23, "Ответ по плану выбранного варианта:",                                kText,         on,  none,    0, nullptr},
  {C(ProgressBar2),  32, 272, 664, 20, nullptr,                                                              kNone,         on,     2,    0, nullptr},
  {C(Button5),      704, 272,  64, 20, "Далее",                                                              kSmall,        off,    7,    0, &TForm2::Button5Click},
  {C(Label5),        32, 296,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label10),      240, 296,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label11),      480, 296,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label6),       663, 296,  30, 16, "3:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer2),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1800, &TForm2::Timer2Timer},
  // Stage 3.2 conversation
  {C(Label7),        32, 328, 355, 33, "3.2. БЕСЕДА С УЧАСТНИКОМ",                                           kSectionHead,  on,  none,    0, nullptr},
  {C(Label18),       32, 376, 684, 23, "Задать не менее двух вопросов, исходя из содержания ответа обучающегося", kText,       on,  none,    0, nullptr},
  {C(Label19),       32, 400, 341, 23, "Ответ по плану выбранного варианта:",                                kText,         on,  none,    0, nullptr},
  {C(ProgressBar3),  32, 424, 664, 20, nullptr,                                                              kNone,         on,     3,    0, nullptr},
  {C(Label8),        32, 448,  38, 16, "00:00",                                                              kSmall,        on,  none,    0, nullptr},
  {C(Label12),      240, 448,  30, 16, "1:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label13),      480, 448,  30, 16, "2:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Label9),       663, 448,  30, 16, "3:00",                                                               kSmall,        on,  none,    0, nullptr},
  {C(Timer3),         0,   0,   0,  0, nullptr,                                                              kNone,         off, none, 1800, &TForm2::Timer3Timer},
  // Result lines
  {C(Label20),       32, 472, 330, 23, interview::kStartPrefix,                                              kStartLine,    on,  none,    0, nullptr},
  {C(Label21),       32, 496, 360, 23, interview::kEndPrefix,                                                kEndLine,      on,  none,    0, nullptr},
  {C(Label23),       32, 536, 332, 23, interview::kDurationPrefix,                                           kDurationLine, on,  none,    0, nullptr},
  // Footer
  {C(Label22),      344, 576, 119, 16, windows::kSiteCaption,                                                kFooter,       on,  none,    0, &TForm2::Label22Click},
};
// clang-format on

#undef C

}  // namespace

// The table has to be applied first: Label22 is used on the very next line and needs its control
// by then. The link address is set separately because the table has columns for caption and
// handler but none for an address.
TForm2::TForm2(ui::Application& app, const sys::Services& services)
    : ui::Form(app, "Form2", "Хронетта - версия 1.22.2.9"), services_(services) {
  ui::applyDescription<TForm2>(*this, kDescription);
  Label22->setLinkAddress(windows::kSiteAddress);
  finishBuilding();
}

// Reads the captions as they stand at the moment of the call, so the ending handlers must write
// their lines before they call this for the box.
std::string TForm2::results() const {
  return ui::access::linesOf({Label20->caption(), Label21->caption(), Label23->caption()});
}

void TForm2::Label22Click(ui::Object*) {
  windows::openSite(app(), services_);
}

// Button3 goes off at once, because a second press in a later stage would start Timer1 again
// beside the running timer and bring Button4 back. Button2 comes on here, as there is now
// something to stop.
void TForm2::Button3Click(ui::Object*) {
  Timer1->setEnabled(true);
  Button3->setEnabled(false);
  Button2->setEnabled(true);
  Button4->setEnabled(true);
}

// Copies the interview's start on each tick; Timer3Timer reads the copy when the conversation runs
// out. The interval of 600 against 1800 for the other two timers matches their scales, 1:00
// against 3:00, for the same number of ticks.
void TForm2::Timer1Timer(ui::Object*) {
  TimeStart2 = TimeStart1;
  stages::step(*ProgressBar1, *Timer1, *Button4);
}

// Leaves preparation for the answer. Button4 is disabled so that it cannot start Timer2 again once
// the conversation is running, and Timer1 is stopped so that only one bar moves. Button5 becomes
// the way on to the next stage.
void TForm2::Button4Click(ui::Object*) {
  Button4->setEnabled(false);
  Timer2->setEnabled(true);
  Timer1->setEnabled(false);
  Button5->setEnabled(true);
}

void TForm2::Timer2Timer(ui::Object*) {
  stages::step(*ProgressBar2, *Timer2, *Button5);
}

// Starts the last stage, so unlike Button4Click it enables no further button: from here the
// interview ends through the full third bar or Button2.
void TForm2::Button5Click(ui::Object*) {
  Button5->setEnabled(false);
  Timer3->setEnabled(true);
  Timer2->setEnabled(false);
}

// Empties the first window's four bars as well as the three here, so both windows are ready for
// another interview whichever ending was taken.
void TForm2::emptyAllBars() {
  Form1->ProgressBar1->setPosition(0);
  Form1->ProgressBar2->setPosition(0);
  Form1->ProgressBar3->setPosition(0);
  Form1->ProgressBar4->setPosition(0);
  ProgressBar1->setPosition(0);
  ProgressBar2->setPosition(0);
  ProgressBar3->setPosition(0);
}

// Puts the bare prefixes back, without times. The finished interview's result is shown in this
// window, and the first window must not keep lines from it.
void TForm2::resetFirstWindowLines() {
  Form1->Label20->setCaption(interview::kStartPrefix);
  Form1->Label21->setCaption(interview::kEndPrefix);
  Form1->Label23->setCaption(interview::kDurationPrefix);
}

void TForm2::Timer3Timer(ui::Object*) {
  // The full bar of the conversation ends the interview.
  if (!stages::advance(*ProgressBar3, *Timer3)) return;
  // Taken before any other work, so that the resets below do not count towards the interview.
  TimeStop2 = interview::takeTime(services_.clock);
  // Swaps the start and stop buttons of the first window back to their idle state, ready for when
  // Button1 returns there.
  Form1->Button1->setEnabled(true);
  Form1->Button2->setEnabled(false);
  Button2->setEnabled(false);
  Button1->setEnabled(true);
  emptyAllBars();
  resetFirstWindowLines();
  Label20->setCaption(interview::kStartPrefix + TimeStart2);
  Label21->setCaption(interview::kEndPrefix + TimeStop2);
  // Both arguments must be full HH:MM:SS strings, or durationText throws std::invalid_argument. An
  // interview over midnight still counts forward: 23:58:30 to 00:03:15 gives 00:04:45.
  Label23->setCaption(interview::kDurationPrefix + interview::durationText(TimeStart2, TimeStop2));
  app().messageBox(interview::kEndMessage, results());
}

// Ends the interview early from whichever stage is running. The stop time is read first, and the
// start is copied here too because the press may come before Timer1 has ticked even once.
void TForm2::Button2Click(ui::Object*) {
  TimeStop2 = interview::takeTime(services_.clock);
  TimeStart2 = TimeStart1;
  Form1->Button1->setEnabled(true);
  Form1->Button2->setEnabled(false);
  Button2->setEnabled(false);
  Button1->setEnabled(true);
  // Either of these may be enabled, depending on the stage, so both go off; otherwise a press
  // after the end would start a timer again.
  Button4->setEnabled(false);
  Button5->setEnabled(false);
  emptyAllBars();
  // All three are stopped without asking which one runs. This happens before the box opens, so no
  // stage of this window moves on behind it.
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  Timer3->setEnabled(false);
  resetFirstWindowLines();
  Label21->setCaption(interview::kEndPrefix + TimeStop2);
  Label23->setCaption(interview::kDurationPrefix + interview::durationText(TimeStart2, TimeStop2));
  app().messageBox(interview::kEndMessage, results());
}

// Button1 starts disabled and is enabled by the two endings, which have already reset the first
// window's bars and lines. Only this window's own bars and lines are therefore cleared here, so
// that the old result is gone when it is next shown.
void TForm2::Button1Click(ui::Object*) {
  hide();
  Form1->show();
  ProgressBar1->setPosition(0);
  ProgressBar2->setPosition(0);
  ProgressBar3->setPosition(0);
  Label20->setCaption(interview::kStartPrefix);
  Label21->setCaption(interview::kEndPrefix);
  Label23->setCaption(interview::kDurationPrefix);
}
