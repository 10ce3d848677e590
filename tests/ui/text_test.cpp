// Line breaks of box texts, the error box's text and its title.
#include "ui/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by the three suites below. The name becomes part of the test's name, so GoogleTest needs
// it to be unique within its suite and made of letters, digits or underscores.
struct Row {
  const char* name;
  const char* input;
  const char* expected;
};

// Without this function GoogleTest would number the rows, and a failure would not say which case
// it was.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

class LineBreaksTest : public ::testing::TestWithParam<Row> {};

TEST_P(LineBreaksTest, EachBreakBecomesOneLineFeed) {
  EXPECT_EQ(ui::normaliseLineBreaks(GetParam().input), GetParam().expected);
}

// Breaks are paired from the left: in "a\r\n\rb" the CR and LF form one break and the last CR a
// second, so two line feeds come out. Two equal characters do not pair.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaksTest,
    ::testing::Values(Row{"Cr", "a\rb", "a\nb"}, Row{"Lf", "a\nb", "a\nb"},
                      Row{"CrLf", "a\r\nb", "a\nb"}, Row{"LfCr", "a\n\rb", "a\nb"},
                      // two of a kind are two breaks: an empty line between
                      Row{"TwoCrs", "a\r\rb", "a\n\nb"}, Row{"TwoLfs", "a\n\nb", "a\n\nb"},
                      Row{"TwoCrLfs", "a\r\n\r\nb", "a\n\nb"},
                      Row{"TwoLfCrs", "a\n\r\n\rb", "a\n\nb"},
                      // a pair, then a lone CR
                      Row{"CrLfCr", "a\r\n\rb", "a\n\nb"}, Row{"AtBothEnds", "\rx\r", "\nx\n"},
                      Row{"Empty", "", ""}, Row{"MarkupLeftAlone", "<b>&amp;</b>", "<b>&amp;</b>"},
                      Row{"UnsupportedSystem",
                          "Ваша ОС не поддерживается!\rНеобходима ОС Astra Linux!",
                          "Ваша ОС не поддерживается!\nНеобходима ОС Astra Linux!"}),
    rowName);

class ErrorBoxTextTest : public ::testing::TestWithParam<Row> {};

// The tail with the two choices follows whatever the message is, so the rows give only the part
// before it.
TEST_P(ErrorBoxTextTest, EndsTheMessageWithOneDotThenTheTwoChoices) {
  const std::string tail =
      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
  EXPECT_EQ(ui::errorBoxText(GetParam().input), GetParam().expected + tail);
}

// A dot is added unless the message is empty or its last character is a dot already. "a. " ends in
// a blank and so becomes "a. .", and "50%s" has to come through as plain text, not as a format.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(Row{"OneLetter", "x", "x."}, Row{"EndsInADot", "a.", "a."},
                      Row{"Empty", "", ""},
                      Row{"NoTimers", "No timers available", "No timers available."},
                      Row{"Ellipsis", "...", "..."}, Row{"BlankAfterTheDot", "a. ", "a. ."},
                      Row{"Cyrillic", "Ошибка", "Ошибка."},
                      Row{"FormatDirective", "50%s", "50%s."}),
    rowName);

class ProgramTitleTest : public ::testing::TestWithParam<Row> {};

TEST_P(ProgramTitleTest, IsTheFileNameWithoutDirectoryAndExtension) {
  EXPECT_EQ(ui::programTitle(GetParam().input), GetParam().expected);
}

// The directory goes first, so the dot in "v1.2" is not taken for an extension. Then only the part
// from the last dot is cut, which leaves "chronetta.tar" of "chronetta.tar.gz", and a dot that
// begins the name does not start an extension.
INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramTitleTest,
    ::testing::Values(Row{"Installed", "/usr/bin/chronetta", "chronetta"},
                      Row{"BareName", "chronetta", "chronetta"},
                      Row{"Relative", "./build/bin/chronetta", "chronetta"},
                      Row{"Extension", "/opt/chronetta.bin", "chronetta"},
                      Row{"DotInDirectory", "/opt/v1.2/chronetta", "chronetta"},
                      Row{"TwoExtensions", "/home/x/chronetta.tar.gz", "chronetta.tar"},
                      Row{"HiddenFile", "/usr/bin/.chronetta", ".chronetta"}),
    rowName);

}  // namespace
