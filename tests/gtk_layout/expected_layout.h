/*
 * Holds constant tables of the place, text, face, colour, enabled state and tab order expected of
 * the controls in two windows, with the intervals of their timers. A Window joins a caption to
 * spans over one Row array and one TimerRow array. The spans own nothing; they stay valid because
 * the arrays have static storage. Nothing here is computed from anything else, so a change to the
 * design has to be entered here by hand as well.
 */
#pragma once

// Both windows as they must come up, written out control by control,
// independently of the windows' own description tables.

#include <cstddef>
#include <span>

#include "ui/style.h"

namespace expected {

// `using enum` below makes these plain names of the namespace, so that a row can say Label or Bar;
// another declaration of such a name here would clash.
enum class Kind { Label, Button, Bar };

// Test family before using pixels: in kDefault the 0 only fills the place and is not a size.
struct Face {
  const char* family;  // nullptr: the theme's face and size
  int pixels;
  bool bold;
};

inline constexpr Face kDefault{nullptr, 0, false};
// One-line labels in this face are 33 high, against 23 in kTahoma19 and 16 in kTahoma13. A change
// of face in a row therefore usually means a change of its height too.
inline constexpr Face kTahoma27{"Tahoma", 27, false};
inline constexpr Face kTahoma19{"Tahoma", 19, false};
inline constexpr Face kTahoma13{"Tahoma", 13, false};
// The one bold face, used by the Старт, Стоп and Заново buttons; the Далее buttons take kDefault.
inline constexpr Face kSansBold13{"Sans", 13, true};

// Rows are filled by position, so two swapped integers still compile. Names are unique within a
// window but not across both: Button1 is Старт in kForm1 and Заново in kForm2. The numbers are
// exact for each control and are not rounded to match a neighbour: in kForm1 ProgressBar1 is 664
// wide and ProgressBar2 is 663. Bars have a null caption as well, so look at kind before taking
// null for the footer. Buttons and bars share one run of tab orders, 0 to 9 in kForm1, and labels
// have -1.
struct Row {
  const char* name;
  Kind kind;
  int left, top, width, height;
  const char* caption;  // byte for byte as designed; nullptr: the footer's
  Face face;
  ui::Color color;
  bool enabled;
  int tabOrder;  // -1: none
};

// The interval is in milliseconds and fits a bar of 100 steps: 100 ticks of 1200 ms make 120 s,
// the 2:00 at the right end of a scale.
struct TimerRow {
  const char* name;
  unsigned interval;
};

// The spans take their lengths from the arrays, so a row can be added or removed without a count
// to keep in step.
struct Window {
  const char* caption;
  std::span<const Row> controls;
  std::span<const TimerRow> timers;
};

using enum Kind;
using C = ui::Color;

// clang-format off
inline constexpr Row kForm1[] = {
  {"Label1",       Label,   32,  16, 233, 33, "1. ЧТЕНИЕ ТЕКСТА", kTahoma27, C::Default, true, -1},
  {"Button1",      Button, 616,  16,  75, 33, "Старт", kSansBold13, C::Green, true, 1},
  {"Button2",      Button, 693,  16,  75, 33, "Стоп", kSansBold13, C::Red, false, 4},
  {"Label14",      Label,   32,  64, 629, 23, "Предложить обучающемуся познакомиться с текстом для чтения вслух", kTahoma19, C::Default, true, -1},
  {"Label5",       Label,   32, 104, 467, 23, "Подготовка к чтению вслух. Чтение текста про себя:", kTahoma19, C::Default, true, -1},
  {"ProgressBar1", Bar,     32, 128, 664, 20, nullptr, kDefault, C::Default, true, 0},
  {"Button3",      Button, 704, 128,  64, 20, "Далее", kDefault, C::Black, false, 6},
  {"Label2",       Label,   32, 152,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label4",       Label,  344, 152,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label3",       Label,  663, 152,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label6",       Label,   32, 184, 186, 23, "Чтение текста вслух:", kTahoma19, C::Default, true, -1},
  {"ProgressBar2", Bar,     32, 208, 663, 20, nullptr, kDefault, C::Default, true, 2},
  {"Button4",      Button, 704, 208,  64, 20, "Далее", kDefault, C::Black, false, 7},
  {"Label7",       Label,   32, 232,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label8",       Label,  344, 232,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label9",       Label,  662, 232,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label10",      Label,   32, 264, 278, 23, "Подготовка к пересказу текста:", kTahoma19, C::Default, true, -1},
  {"ProgressBar3", Bar,     32, 288, 663, 20, nullptr, kDefault, C::Default, true, 3},
  {"Button5",      Button, 704, 288,  64, 20, "Далее", kDefault, C::Black, false, 8},
  {"Label11",      Label,   32, 312,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label12",      Label,  344, 312,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label13",      Label,  662, 312,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label15",      Label,   32, 344, 480, 33, "2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ", kTahoma27, C::Default, true, -1},
  {"Label24",      Label,   32, 392, 418, 23, "Задание по тексту. Пересказ. Ответ на вопрос:", kTahoma19, C::Default, true, -1},
  {"ProgressBar4", Bar,     32, 416, 664, 20, nullptr, kDefault, C::Default, true, 5},
  {"Button6",      Button, 704, 416,  64, 20, "Далее", kDefault, C::Black, false, 9},
  {"Label16",      Label,   32, 440,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label18",      Label,  240, 440,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label19",      Label,  479, 440,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label17",      Label,  663, 440,  30, 16, "3:00", kDefault, C::Black, true, -1},
  {"Label20",      Label,   32, 472, 330, 23, "Время начала ответа обучающегося: ", kTahoma19, C::Green, true, -1},
  {"Label21",      Label,   32, 496, 360, 23, "Время окончания ответа обучающегося: ", kTahoma19, C::Red, true, -1},
  {"Label23",      Label,   32, 536, 332, 23, "Длительность ответа обучающегося: ", kTahoma19, C::WindowFrame, true, -1},
  {"Label22",      Label,  344, 576, 119, 16, nullptr, kTahoma13, C::Silver, true, -1},
};

// In the order of the bars: the first three scales end at 2:00, hence 1200, and the fourth at
// 3:00, hence 1800.
inline constexpr TimerRow kForm1Timers[] = {
  {"Timer1", 1200}, {"Timer2", 1200}, {"Timer3", 1200}, {"Timer4", 1800},
};

// Tab order follows neither the names nor the places on screen: Стоп has 0, Заново 4 and Старт 5.
// Only Старт is enabled at first. The captions of Label14 and Label15 keep their own line breaks,
// \n in one and \r\n in the other, along with the spaces before them. Both rows are 46 high, two
// lines of 23; the closing \r\n of Label15 adds no height for a third.
inline constexpr Row kForm2[] = {
  {"Label14",      Label,   32,  16, 584, 46, "3. Предложить обучающемуся выбрать вариант беседы и выдать \nсоответствующую карточку с планом монологического ответа", kTahoma19, C::Default, true, -1},
  {"Button3",      Button, 616,  16,  75, 33, "Старт", kSansBold13, C::Green, true, 5},
  {"Button2",      Button, 693,  16,  75, 33, "Стоп", kSansBold13, C::Red, false, 0},
  {"Button1",      Button, 616,  56, 152, 33, "Заново", kSansBold13, C::Blue, false, 4},
  {"Label1",       Label,   32,  72, 182, 33, "3.1. МОНОЛОГ", kTahoma27, C::Default, true, -1},
  {"Label15",      Label,   32, 120, 634, 46, "Предложить обучающемуся ознакомиться с планом ответа. \r\nПредупредить, что высказывание не должно занимать более 3-х минут\r\n", kTahoma19, C::Default, true, -1},
  {"Label16",      Label,   32, 176, 343, 23, "Подготовка к монологическому ответу:", kTahoma19, C::Default, true, -1},
  {"ProgressBar1", Bar,     32, 200, 664, 20, nullptr, kDefault, C::Default, true, 1},
  {"Button4",      Button, 704, 200,  64, 20, "Далее", kDefault, C::Black, false, 6},
  {"Label2",       Label,   32, 224,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label4",       Label,  344, 224,  38, 16, "00:30", kDefault, C::Black, true, -1},
  {"Label3",       Label,  663, 224,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label17",      Label,   32, 248, 341, 23, "Ответ по плану выбранного варианта:", kTahoma19, C::Default, true, -1},
  {"ProgressBar2", Bar,     32, 272, 664, 20, nullptr, kDefault, C::Default, true, 2},
  {"Button5",      Button, 704, 272,  64, 20, "Далее", kDefault, C::Black, false, 7},
  {"Label5",       Label,   32, 296,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label10",      Label,  240, 296,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label11",      Label,  480, 296,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label6",       Label,  663, 296,  30, 16, "3:00", kDefault, C::Black, true, -1},
  {"Label7",       Label,   32, 328, 355, 33, "3.2. БЕСЕДА С УЧАСТНИКОМ", kTahoma27, C::Default, true, -1},
  {"Label18",      Label,   32, 376, 684, 23, "Задать не менее двух вопросов, исходя из содержания ответа обучающегося", kTahoma19, C::Default, true, -1},
  {"Label19",      Label,   32, 400, 341, 23, "Ответ по плану выбранного варианта:", kTahoma19, C::Default, true, -1},
  {"ProgressBar3", Bar,     32, 424, 664, 20, nullptr, kDefault, C::Default, true, 3},
  {"Label8",       Label,   32, 448,  38, 16, "00:00", kDefault, C::Black, true, -1},
  {"Label12",      Label,  240, 448,  30, 16, "1:00", kDefault, C::Black, true, -1},
  {"Label13",      Label,  480, 448,  30, 16, "2:00", kDefault, C::Black, true, -1},
  {"Label9",       Label,  663, 448,  30, 16, "3:00", kDefault, C::Black, true, -1},
  {"Label20",      Label,   32, 472, 330, 23, "Время начала ответа обучающегося: ", kTahoma19, C::Green, true, -1},
  {"Label21",      Label,   32, 496, 360, 23, "Время окончания ответа обучающегося: ", kTahoma19, C::Red, true, -1},
  {"Label23",      Label,   32, 536, 332, 23, "Длительность ответа обучающегося: ", kTahoma19, C::WindowFrame, true, -1},
  {"Label22",      Label,  344, 576, 119, 16, nullptr, kTahoma13, C::Silver, true, -1},
};

// The first scale ends at 1:00, and 100 ticks of 600 ms make those 60 s; the other two end at
// 3:00, which takes 1800.
inline constexpr TimerRow kForm2Timers[] = {
  {"Timer1", 600}, {"Timer2", 1800}, {"Timer3", 1800},
};
// clang-format on

inline constexpr Window kFirst{"Хронетта - версия 1.22.12.29", kForm1, kForm1Timers};
// The version in this caption differs from the one in kFirst, so the two captions cannot be built
// from one shared constant.
inline constexpr Window kSecond{"Хронетта - версия 1.22.2.9", kForm2, kForm2Timers};

}  // namespace expected
