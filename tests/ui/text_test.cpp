// Line breaks of box texts, the error box's text and its title.
#include "ui/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  const char* input;
  const char* expected;
};

class LineBreaksTest : public ::testing::TestWithParam<Row> {};

TEST_P(LineBreaksTest, EachBreakBecomesOneLineFeed) {
  EXPECT_EQ(ui::normaliseLineBreaks(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaksTest,
    ::testing::Values(Row{"a\rb", "a\nb"}, Row{"a\nb", "a\nb"}, Row{"a\r\nb", "a\nb"},
                      Row{"a\n\rb", "a\nb"},
                      // two of a kind are two breaks: an empty line between
                      Row{"a\r\rb", "a\n\nb"}, Row{"a\n\nb", "a\n\nb"}, Row{"a\r\n\r\nb", "a\n\nb"},
                      Row{"a\n\r\n\rb", "a\n\nb"},
                      // CR LF CR: one pair, then a lone CR
                      Row{"a\r\n\rb", "a\n\nb"}, Row{"\rx\r", "\nx\n"}, Row{"", ""},
                      Row{"<b>&amp;</b>", "<b>&amp;</b>"},
                      Row{"Ваша ОС не поддерживается!\rНеобходима ОС Astra Linux!",
                          "Ваша ОС не поддерживается!\nНеобходима ОС Astra Linux!"}));

class ErrorBoxTextTest : public ::testing::TestWithParam<Row> {};

TEST_P(ErrorBoxTextTest, EndsTheMessageWithOneDotThenTheTwoChoices) {
  const std::string tail =
      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
  EXPECT_EQ(ui::errorBoxText(GetParam().input), GetParam().expected + tail);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         ::testing::Values(Row{"x", "x."}, Row{"a.", "a."}, Row{"", ""},
                                           Row{"No timers available", "No timers available."},
                                           Row{"...", "..."}, Row{"a. ", "a. ."},
                                           Row{"Ошибка", "Ошибка."}, Row{"50%s", "50%s."}));

class ProgramTitleTest : public ::testing::TestWithParam<Row> {};

TEST_P(ProgramTitleTest, IsTheFileNameWithoutDirectoryAndExtension) {
  EXPECT_EQ(ui::programTitle(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramTitleTest,
                         ::testing::Values(Row{"/usr/bin/chronetta", "chronetta"},
                                           Row{"chronetta", "chronetta"},
                                           Row{"./build/bin/chronetta", "chronetta"},
                                           Row{"/opt/chronetta.bin", "chronetta"},
                                           Row{"/opt/v1.2/chronetta", "chronetta"},
                                           Row{"/home/x/chronetta.tar.gz", "chronetta.tar"},
                                           Row{"/usr/bin/.chronetta", ".chronetta"}));

}  // namespace
