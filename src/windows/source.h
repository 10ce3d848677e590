#pragma once

#include <string>

#include "ui/form.h"

namespace sys {
struct Services;
}

// The first window: sections 1 and 2 of the interview.
class TForm1 : public ui::Form {
 public:
  // The handlers take the time, check the platform and open the site
  // through `services`.
  TForm1(ui::Application& app, const sys::Services& services);

  ui::Button* Button1 = nullptr;  // "Старт"
  ui::Button* Button2 = nullptr;  // "Стоп"
  ui::Button* Button3 = nullptr;  // "Далее", stage 1 preparation
  ui::Button* Button4 = nullptr;  // "Далее", stage 1 reading aloud
  ui::Button* Button5 = nullptr;  // "Далее", stage 2 preparation
  ui::Button* Button6 = nullptr;  // "Далее", stage 2 answer: the hand-over
  ui::Label* Label1 = nullptr;
  ui::Label* Label10 = nullptr;
  ui::Label* Label11 = nullptr;
  ui::Label* Label12 = nullptr;
  ui::Label* Label13 = nullptr;
  ui::Label* Label14 = nullptr;
  ui::Label* Label15 = nullptr;
  ui::Label* Label16 = nullptr;
  ui::Label* Label17 = nullptr;
  ui::Label* Label18 = nullptr;
  ui::Label* Label19 = nullptr;
  ui::Label* Label2 = nullptr;
  ui::Label* Label20 = nullptr;  // start line
  ui::Label* Label21 = nullptr;  // end line
  ui::Label* Label22 = nullptr;  // footer site link
  ui::Label* Label23 = nullptr;  // duration line
  ui::Label* Label24 = nullptr;
  ui::Label* Label3 = nullptr;
  ui::Label* Label4 = nullptr;
  ui::Label* Label5 = nullptr;
  ui::Label* Label6 = nullptr;
  ui::Label* Label7 = nullptr;
  ui::Label* Label8 = nullptr;
  ui::Label* Label9 = nullptr;
  ui::ProgressBar* ProgressBar1 = nullptr;
  ui::ProgressBar* ProgressBar2 = nullptr;
  ui::ProgressBar* ProgressBar3 = nullptr;
  ui::ProgressBar* ProgressBar4 = nullptr;
  ui::Timer* Timer1 = nullptr;
  ui::Timer* Timer2 = nullptr;
  ui::Timer* Timer3 = nullptr;
  ui::Timer* Timer4 = nullptr;

  void Button1Click(ui::Object* Sender);
  void Button2Click(ui::Object* Sender);
  void Button3Click(ui::Object* Sender);
  void Button4Click(ui::Object* Sender);
  void Button5Click(ui::Object* Sender);
  void Button6Click(ui::Object* Sender);
  void FormCreate(ui::Object* Sender);
  void Label22Click(ui::Object* Sender);
  void Timer1Timer(ui::Object* Sender);
  void Timer2Timer(ui::Object* Sender);
  void Timer3Timer(ui::Object* Sender);
  void Timer4Timer(ui::Object* Sender);

 private:
  // The three result lines, which the end box tells a screen reader too.
  std::string results() const;
  const sys::Services& services_;
};

extern TForm1* Form1;
extern std::string TimeStart1;
extern std::string TimeStop1;
