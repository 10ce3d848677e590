// The local offset fixed at start-up, and time strings under foreign locales.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "clock/interview_clock.h"

namespace {

constexpr std::int64_t kTenOClockUtc = 20437LL * 86400 + 10 * 3600;  // 2026-12-15

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
    tzset();
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The clock as start-up makes it, with the local offset of the zone
// settings now, but reading ten o'clock UTC.
sys::WallClock clockAtStartUp() {
  sys::WallClock clock = sys::systemClock();
  clock.read = [] { return sys::WallTime{kTenOClockUtc, 250000}; };
  return clock;
}

struct Zone {
  const char* name;
  const char* tz;
  std::int64_t offset;
  const char* tenOClockUtc;
};

std::string zoneName(const ::testing::TestParamInfo<Zone>& info) {
  return info.param.name;
}

class ZoneTest : public ::testing::TestWithParam<Zone> {};

// Zones whose offset does not depend on the date the test runs; broken
// settings fall back to UTC without a word.
TEST_P(ZoneTest, OffsetComesFromTheZoneSettings) {
  const Zone& zone = GetParam();
  const ScopedEnv tz("TZ", zone.tz);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const sys::WallClock clock = clockAtStartUp();
  const std::string taken = interview::takeTime(clock);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(clock.localOffset, zone.offset);
  EXPECT_EQ(taken, zone.tenOClockUtc);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ZoneTest,
    ::testing::Values(Zone{"Utc", "UTC", 0, "10:00:00"},
                      Zone{"Kolkata", "Asia/Kolkata", 19800, "15:30:00"},
                      Zone{"Tokyo", "Asia/Tokyo", 32400, "19:00:00"},
                      Zone{"Caracas", "America/Caracas", -14400, "06:00:00"},
                      Zone{"Kiritimati", "Pacific/Kiritimati", 50400, "00:00:00"},
                      // a rule of the zone given in the variable itself
                      Zone{"RuleInVariable", "XYZ-3", 10800, "13:00:00"},
                      // daylight saving all year round, whatever the date: its
                      // offset, not the zone's standard one
                      Zone{"DaylightSavingAllYear", "EST5EDT,0/0,J365/25", -14400, "06:00:00"},
                      // no readable zone data: UTC
                      Zone{"Garbage", "Garbage/Nowhere", 0, "10:00:00"},
                      Zone{"MissingFile", ":/nonexistent/zoneinfo/Europe/Moscow", 0, "10:00:00"},
                      Zone{"NotZoneData", "/etc/passwd", 0, "10:00:00"},
                      Zone{"Empty", "", 0, "10:00:00"}),
    zoneName);

TEST(LocalOffset, StaysAsFixedWhenTheZoneChangesWhileRunning) {
  const ScopedEnv tz("TZ", "Asia/Kolkata");
  const sys::WallClock clock = clockAtStartUp();
  ASSERT_EQ(interview::takeTime(clock), "15:30:00");

  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  // The C library now answers with the new zone...
  const std::time_t now = kTenOClockUtc;
  std::tm local{};
  ASSERT_NE(localtime_r(&now, &local), nullptr);
  ASSERT_EQ(local.tm_hour, 19);
  // ...while the interview keeps the offset of start-up.
  EXPECT_EQ(interview::takeTime(clock), "15:30:00");
  EXPECT_EQ(clock.localOffset, 19800);

  // The next start of the program takes the new zone.
  EXPECT_EQ(interview::takeTime(clockAtStartUp()), "19:00:00");
}

struct LocaleSetting {
  const char* variable;
  const char* locale;
};

std::string localeName(const ::testing::TestParamInfo<LocaleSetting>& info) {
  std::string name = std::string(info.param.variable) + "_" + info.param.locale;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class LocaleTest : public ::testing::TestWithParam<LocaleSetting> {
 protected:
  ~LocaleTest() override { std::setlocale(LC_ALL, "C"); }
};

// Locales with their own digits, day periods or separators leave the form of
// every time string as it is.
TEST_P(LocaleTest, TimeStringsKeepTheirForm) {
  const LocaleSetting& setting = GetParam();
  const ScopedEnv all("LC_ALL", nullptr);
  const ScopedEnv time("LC_TIME", nullptr);
  const ScopedEnv lang("LANG", nullptr);
  const ScopedEnv chosen(setting.variable, setting.locale);
  const ScopedEnv tz("TZ", "Asia/Kolkata");
  ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr)
      << setting.locale << " is not installed (Debian package locales-all)";

  EXPECT_EQ(interview::takeTime(clockAtStartUp()), "15:30:00");
  EXPECT_EQ(interview::timeString({kTenOClockUtc + 4 * 3600 + 5 * 60 + 9, 0}, 0), "14:05:09");
  EXPECT_EQ(interview::durationText("23:58:30", "00:03:15"), "00:04:45");
  EXPECT_EQ(interview::secondsOfDay("07:05:09"), 7 * 3600 + 5 * 60 + 9);
}

INSTANTIATE_TEST_SUITE_P(Settings, LocaleTest,
                         ::testing::Values(LocaleSetting{"LC_ALL", "ar_EG.UTF-8"},
                                           LocaleSetting{"LC_TIME", "ar_EG.UTF-8"},
                                           LocaleSetting{"LANG", "ar_EG.UTF-8"},
                                           LocaleSetting{"LC_ALL", "tr_TR.UTF-8"},
                                           LocaleSetting{"LC_ALL", "fa_IR.UTF-8"},
                                           LocaleSetting{"LC_ALL", "en_US.UTF-8"},
                                           LocaleSetting{"LANG", "ru_RU.UTF-8"}),
                         localeName);

}  // namespace
