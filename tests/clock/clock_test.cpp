// Time strings and the duration rule, as tables of readings and results.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "clock/interview_clock.h"

namespace {

using sys::WallTime;

// Seconds since the epoch of a time of day on 2026-12-15 (UTC).
constexpr std::int64_t at(int hour, int minute, int second) {
  return 20437LL * 86400 + hour * 3600 + minute * 60 + second;
}

template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

struct Reading {
  const char* name;
  WallTime reading;
  std::int64_t offset;
  const char* expected;
};

class TimeStringTest : public ::testing::TestWithParam<Reading> {};

TEST_P(TimeStringTest, IsTheLocalTimeOfDayWithTheFractionDropped) {
  const Reading& row = GetParam();
  EXPECT_EQ(interview::timeString(row.reading, row.offset), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TimeStringTest,
    ::testing::Values(
        // leading zeros and the 24-hour clock
        Reading{"Morning", {at(7, 5, 9), 0}, 0, "07:05:09"},
        Reading{"Afternoon", {at(14, 3, 9), 0}, 0, "14:03:09"},
        Reading{"Midnight", {at(0, 0, 0), 0}, 0, "00:00:00"},
        Reading{"LastSecond", {at(23, 59, 59), 0}, 0, "23:59:59"},
        // truncated, never rounded up into the next second or day
        Reading{"LastMicrosecond", {at(23, 59, 59), 999999}, 0, "23:59:59"},
        Reading{"HalfPastMidnight", {at(0, 0, 0), 500000}, 0, "00:00:00"},
        Reading{"NineTenths", {at(10, 0, 0), 900000}, 0, "10:00:00"},
        // the offset, wrapping forward and back over midnight
        Reading{"HalfHourOffset", {at(10, 0, 0), 0}, 19800, "15:30:00"},
        Reading{"OffsetPastMidnight", {at(20, 0, 0), 0}, 19800, "01:30:00"},
        Reading{"NegativeOffsetBackOverMidnight", {at(2, 0, 0), 0}, -14400, "22:00:00"},
        Reading{"OneSecondBack", {at(0, 0, 0), 0}, -1, "23:59:59"},
        // the epoch itself
        Reading{"Epoch", {0, 0}, 0, "00:00:00"}),
    rowName<Reading>);

struct Span {
  const char* name;
  const char* start;
  const char* stop;
  const char* expected;
};

class DurationTest : public ::testing::TestWithParam<Span> {};

TEST_P(DurationTest, CountsForwardFromStartToStop) {
  const Span& row = GetParam();
  EXPECT_EQ(interview::durationText(row.start, row.stop), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, DurationTest,
    ::testing::Values(
        // the same second
        Span{"SameSecond", "10:00:00", "10:00:00", "00:00:00"},
        // an afternoon left running
        Span{"Afternoon", "09:00:00", "13:30:45", "04:30:45"},
        // midnight between start and stop
        Span{"OverMidnight", "23:58:30", "00:03:15", "00:04:45"},
        Span{"OneSecondOverMidnight", "23:59:59", "00:00:00", "00:00:01"},
        // the longest text, and the stop a second before the start on the next day
        Span{"Longest", "00:00:00", "23:59:59", "23:59:59"},
        Span{"LongestOverMidnight", "00:00:01", "00:00:00", "23:59:59"},
        // a stop on the next day counts as the same day
        Span{"OneHour", "09:00:00", "10:00:00", "01:00:00"},
        Span{"NextDayEarlier", "09:00:00", "08:00:00", "23:00:00"},
        // every field carries into the next
        Span{"CarryIntoHour", "10:59:59", "11:00:00", "00:00:01"},
        Span{"BorrowMinutes", "07:05:09", "14:03:09", "06:58:00"}),
    rowName<Span>);

TEST(TimeStringRoundTrip, SecondsOfTheDayReadBackEveryTimeString) {
  for (int s = 0; s < 86400; ++s) {
    const std::string text = interview::timeString({s, 0}, 0);
    ASSERT_EQ(text.size(), 8U) << s;
    ASSERT_EQ(interview::secondsOfDay(text), s) << text;
    ASSERT_EQ(interview::durationText("00:00:00", text), text);
  }
}

// Only time strings are read: nothing past the end of a short one, nothing
// out of range.
TEST(TimeStringRoundTrip, AnythingButATimeStringIsRefused) {
  for (const char* text : {"", "7:05:09", "07:05:0", "07:05:099", "07-05-09", "0a:05:09",
                           "24:00:00", "07:60:00", "07:05:60", " 7:05:09"}) {
    EXPECT_THROW(interview::secondsOfDay(text), std::invalid_argument) << '"' << text << '"';
    EXPECT_THROW(interview::durationText("10:00:00", text), std::invalid_argument) << text;
  }
}

// The duration counts the shown seconds, not the time between the readings.
TEST(TakeTime, DurationOfTwoReadingsCountsTheirWholeSeconds) {
  struct Row {
    WallTime start;
    WallTime stop;
    const char* expected;
  };
  const Row rows[] = {
      {{at(10, 0, 0), 900000}, {at(10, 0, 1), 100000}, "00:00:01"},
      {{at(10, 0, 0), 100000}, {at(10, 0, 0), 900000}, "00:00:00"},
      {{at(23, 58, 30), 0}, {at(0, 3, 15) + 86400, 0}, "00:04:45"},
  };
  for (const Row& row : rows) {
    WallTime now = row.start;
    const sys::WallClock clock{[&now] { return now; }, 0};
    const std::string start = interview::takeTime(clock);
    now = row.stop;
    const std::string stop = interview::takeTime(clock);
    EXPECT_EQ(interview::durationText(start, stop), row.expected) << start << " " << stop;
  }
}

TEST(TakeTime, ReadsTheSystemClock) {
  const sys::WallClock utc;
  timeval before{};
  timeval after{};
  gettimeofday(&before, nullptr);
  const std::string taken = interview::takeTime(utc);
  gettimeofday(&after, nullptr);
  const std::string first = interview::timeString({before.tv_sec, 0}, 0);
  const int sinceFirst =
      (interview::secondsOfDay(taken) - interview::secondsOfDay(first) + 86400) % 86400;
  EXPECT_LE(sinceFirst, after.tv_sec - before.tv_sec) << first << " " << taken;
}

// The three result-line prefixes and the end message, byte for byte.
TEST(ResultTexts, HaveTheirExactLengthsAndOneTrailingBlank) {
  struct Row {
    const char* text;
    std::size_t bytes;
    std::size_t characters;
    bool endsInBlank;
  };
  const Row rows[] = {
      {interview::kStartPrefix, 63, 34, true},
      {interview::kEndPrefix, 69, 37, true},
      {interview::kDurationPrefix, 64, 34, true},
      {interview::kEndMessage, 44, 23, false},
  };
  for (const Row& row : rows) {
    const std::string text = row.text;
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(text.size(), row.bytes) << text;
    EXPECT_EQ(characters, row.characters) << text;
    if (row.endsInBlank) {
      EXPECT_TRUE(text.ends_with(": ") && !text.ends_with("  ")) << text;
    } else {
      EXPECT_TRUE(text.ends_with("!")) << text;
    }
  }
}

}  // namespace
