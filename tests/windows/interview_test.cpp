// A first smoke test of a whole interview; the full suites live beside it.
#include "support/interview_fixture.h"

namespace {

using testing_support::at;
using testing_support::InterviewFixture;

class WholeInterview : public InterviewFixture {};

TEST_F(WholeInterview, FullBarOfTheConversationEndsItWithTheResultLines) {
  ASSERT_TRUE(startUp());
  setWallClock(at(10, 0, 0));
  handOver();
  EXPECT_FALSE(form1->visible());
  EXPECT_TRUE(form2->visible());
  // "Старт" and two presses of "Далее" with no time between them leave the conversation running at
  // 10:00:00.
  form2->Button3->click();
  form2->Button4->click();
  form2->Button5->click();
  // 100 steps of 1800 ms are 180 s, which gives the end time 10:03:00 and the duration 00:03:00.
  advance(100 * 1800);
  // Zero, not 100: the end of the interview empties the bar that has just filled.
  EXPECT_EQ(form2->ProgressBar3->position(), 0);
  EXPECT_EQ(form2->Label20->caption(), std::string(interview::kStartPrefix) + "10:00:00");
  EXPECT_EQ(form2->Label21->caption(), std::string(interview::kEndPrefix) + "10:03:00");
  EXPECT_EQ(form2->Label23->caption(), std::string(interview::kDurationPrefix) + "00:03:00");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{interview::kEndMessage});
  EXPECT_TRUE(form1->Button1->enabled());
  EXPECT_FALSE(form1->Button2->enabled());
  EXPECT_EQ(backend.scheduledTimers(), 0);
}

}  // namespace
