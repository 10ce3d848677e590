// What a screen reader is told of the two windows: the stages it finds in
// them, their times, the windows' sections and the end box's results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/interview_fixture.h"
#include "ui/accessibility.h"

namespace {

using testing_support::at;
using testing_support::InterviewFixture;
namespace access = ui::access;

TEST(TimeOfTest, MinutesAndSecondsOfTheLength) {
  struct Row {
    int elapsed;
    int length;
    const char* text;
  };
  const Row rows[] = {
      {0, 120, "0:00 из 2:00"},
      {36, 120, "0:36 из 2:00"},
      {59, 60, "0:59 из 1:00"},
      {60, 60, "1:00 из 1:00"},
      {178, 180, "2:58 из 3:00"},
      {605, 900, "10:05 из 15:00"},  // longer than any stage: minutes grow
  };
  for (const Row& row : rows)
    EXPECT_EQ(access::timeOf(row.elapsed, row.length), row.text) << row.elapsed;
}

class AccessibleTextsTest : public InterviewFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(startUp()); }

  static std::vector<std::string> names(const std::vector<access::Stage>& stages) {
    std::vector<std::string> out;
    for (const access::Stage& stage : stages) out.push_back(stage.name);
    return out;
  }
};

TEST_F(AccessibleTextsTest, EachStageIsNamedAfterItsHeadingWithItsBarButtonAndTimer) {
  const auto first = access::stagesOf(*form1);
  EXPECT_EQ(names(first),
            (std::vector<std::string>{"Подготовка к чтению вслух. Чтение текста про себя",
                                      "Чтение текста вслух", "Подготовка к пересказу текста",
                                      "Задание по тексту. Пересказ. Ответ на вопрос"}));
  ASSERT_EQ(first.size(), 4U);
  const ui::ProgressBar* bars[] = {form1->ProgressBar1, form1->ProgressBar2, form1->ProgressBar3,
                                   form1->ProgressBar4};
  const ui::Button* nexts[] = {form1->Button3, form1->Button4, form1->Button5, form1->Button6};
  const ui::Timer* timers[] = {form1->Timer1, form1->Timer2, form1->Timer3, form1->Timer4};
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].bar, bars[i]) << i;
    EXPECT_EQ(first[i].next, nexts[i]) << i;
    EXPECT_EQ(first[i].timer, timers[i]) << i;
    EXPECT_EQ(first[i].section, nullptr) << i;
  }

  // The two stages headed alike are told apart by their sections; the
  // conversation has no Next button.
  const auto second = access::stagesOf(*form2);
  EXPECT_EQ(names(second), (std::vector<std::string>{
                               "Подготовка к монологическому ответу",
                               "3.1. МОНОЛОГ. Ответ по плану выбранного варианта",
                               "3.2. БЕСЕДА С УЧАСТНИКОМ. Ответ по плану выбранного варианта"}));
  ASSERT_EQ(second.size(), 3U);
  // A bar's name reads as its labels do, so that a screen reader finds it
  // redundant to them: the section and the heading, the colon left out.
  EXPECT_EQ(access::barName(first[1]), "Чтение текста вслух");
  EXPECT_EQ(access::barName(second[2]),
            "3.2. БЕСЕДА С УЧАСТНИКОМ Ответ по плану выбранного варианта");
  EXPECT_EQ(second[0].section, nullptr);
  EXPECT_EQ(second[1].section, form2->Label1);
  EXPECT_EQ(second[2].section, form2->Label7);
  EXPECT_EQ(second[1].heading, form2->Label17);
  EXPECT_EQ(second[2].heading, form2->Label19);
  EXPECT_EQ(second[0].next, form2->Button4);
  EXPECT_EQ(second[1].next, form2->Button5);
  EXPECT_EQ(second[2].next, nullptr);
  EXPECT_EQ(second[2].timer, form2->Timer3);
}

TEST_F(AccessibleTextsTest, TimeOfEachStageAtItsPositionInWholeSecondsAndSteps) {
  const auto first = access::stagesOf(*form1);
  const auto second = access::stagesOf(*form2);
  struct Row {
    const access::Stage& stage;
    int position;
    const char* time;
    int step;
  };
  const Row rows[] = {
      {first[0], 0, "0:00 из 2:00", 0},
      {first[0], 8, "0:09 из 2:00", 0},  // 9.6 s: the fraction dropped
      {first[0], 9, "0:10 из 2:00", 1},
      {first[0], 30, "0:36 из 2:00", 3},
      {first[0], 99, "1:58 из 2:00", 11},
      {first[0], 100, "2:00 из 2:00, время вышло", -1},
      {first[3], 50, "1:30 из 3:00", 9},
      {second[0], 17, "0:10 из 1:00", 1},  // 600 ms a step
      {second[0], 100, "1:00 из 1:00, время вышло", -1},
      {second[2], 1, "0:01 из 3:00", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(access::stageTime(row.stage, row.position), row.time)
        << row.stage.name << " at " << row.position;
    EXPECT_EQ(access::timeStep(row.stage, row.position), row.step)
        << row.stage.name << " at " << row.position;
  }
  EXPECT_EQ(access::stageStatus(first[1], 30), "Чтение текста вслух: 0:36 из 2:00");
}

TEST_F(AccessibleTextsTest, EachWindowIsDescribedByItsSectionHeadings) {
  EXPECT_EQ(access::formDescription(*form1), "1. ЧТЕНИЕ ТЕКСТА; 2. ВЫПОЛНЕНИЕ ЗАДАНИЯ ПО ТЕКСТУ");
  EXPECT_EQ(access::formDescription(*form2), "3.1. МОНОЛОГ; 3.2. БЕСЕДА С УЧАСТНИКОМ");
  // The headings go to "Старт", where each window's first focus lands, and
  // not to "Стоп", which comes first in the second window's tab chain.
  EXPECT_EQ(access::openingButton(*form1), form1->Button1);
  EXPECT_EQ(access::openingButton(*form2), form2->Button3);
}

TEST_F(AccessibleTextsTest, TheEndBoxTellsTheResultLinesBesideItsMessage) {
  // "Стоп" in either window, and the conversation's bar running out.
  setWallClock(at(10, 0, 0));
  form1->Button1->click();
  advance(5 * 60'000 + 30'000);
  form1->Button2->click();
  handOver();
  form2->Button3->click();
  form2->Button4->click();
  form2->Button5->click();
  advance(2 * 60'000);
  form2->Button2->click();
  form2->Button1->click();
  handOver();
  form2->Button3->click();
  form2->Button4->click();
  form2->Button5->click();
  advance(180'000);

  ASSERT_EQ(backend.boxes().size(), 3U);
  const char* times[][3] = {{"10:00:00", "10:05:30", "00:05:30"},
                            {"10:05:30", "10:07:30", "00:02:00"},
                            {"10:07:30", "10:10:30", "00:03:00"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& box = backend.boxes()[i];
    EXPECT_EQ(box.text, interview::kEndMessage) << i;
    EXPECT_EQ(box.description, std::string(interview::kStartPrefix) + times[i][0] + "\n" +
                                   interview::kEndPrefix + times[i][1] + "\n" +
                                   interview::kDurationPrefix + times[i][2])
        << i;
  }
}

}  // namespace
