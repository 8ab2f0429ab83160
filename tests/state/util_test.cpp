/*
 * Checks the helpers of util: dates to 32-bit seconds, MD5 text, clock readings, the log hook and
 * link opening. Date and digest cases are plain tables with no shared state. The clock tests swap
 * the process-wide wall clock source and the TZ variable, and the StateTest fixture puts both back
 * afterwards. One further test reads the real system clock and compares the result with its own
 * readings taken before and after.
 */
#include "state/util.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "platform/log/log.h"
#include "platform/share/link_opener.h"
#include "state/state_log.h"
#include "state_fixture.h"

namespace state_test {
namespace {

// The name also becomes the suffix of the generated test name, so it must be unique in the table
// and hold only letters, digits and underscores.
struct UnixTimeCase {
  const char* name;
  pel::DateTime at;
  std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const UnixTimeCase& c, std::ostream* os) { *os << c.name; }

class GetUnixTimeTest : public ::testing::TestWithParam<UnixTimeCase> {};

TEST_P(GetUnixTimeTest, CountsWholeSecondsFromTheEpoch) {
  EXPECT_EQ(util::GetUnixTime(GetParam().at), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, GetUnixTimeTest,
    ::testing::Values(
        UnixTimeCase{"Epoch", {1970, 1, 1, 0, 0, 0, 0}, 0},
        UnixTimeCase{"HalfSecondBeforeEpochDropsTowardZero", {1969, 12, 31, 23, 59, 59, 500'000'000}, 0},
        UnixTimeCase{"WholeSecondBeforeEpoch", {1969, 12, 31, 23, 59, 59, 0}, -1},
        UnixTimeCase{"JustUnderTwoSecondsBefore", {1969, 12, 31, 23, 59, 58, 1}, -1},
        UnixTimeCase{"FractionAfterEpochDropped", {2024, 3, 1, 0, 0, 0, 999'999'999}, 1709251200},
        UnixTimeCase{"LeapDay", {2000, 2, 29, 12, 0, 0, 0}, 951825600},
        UnixTimeCase{"LastSecondOf32Bits", {2038, 1, 19, 3, 14, 7, 0}, INT32_MAX},
        UnixTimeCase{"FirstSecondPast32BitsClamps", {2038, 1, 19, 3, 14, 8, 0}, INT32_MAX},
        UnixTimeCase{"Year2100Clamps", {2100, 1, 1, 0, 0, 0, 0}, INT32_MAX},
        UnixTimeCase{"FirstSecondOf32Bits", {1901, 12, 13, 20, 45, 52, 0}, INT32_MIN},
        UnixTimeCase{"Year1800ClampsLow", {1800, 1, 1, 0, 0, 0, 0}, INT32_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UtilEpoch, IsMidnightOfNewYear1970) {
  // Being constexpr, this also fails to compile if UNIX_EPOCH stops being a compile-time constant.
  constexpr pel::DateTime epoch = util::UNIX_EPOCH;
  EXPECT_EQ(epoch.year, 1970);
  EXPECT_EQ(epoch.month, 1);
  EXPECT_EQ(epoch.day, 1);
  EXPECT_EQ(epoch.hour + epoch.minute + epoch.second + epoch.nanosecond, 0);
}

TEST(UtilMd5, DigestsUtf8BytesAsLowerCaseHex) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},                     // é: two bytes
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "00110af8b4393ef3f72c50be5b332bec"},  // three 3-byte characters
      {"\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80", "ffb0b0439e78eea2ab73346094395d49"},  // 2, 3 and 4 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(util::calcMd5(c.text), c.digest) << c.digest;
}

class UtilClockTest : public StateTest {};

TEST_F(UtilClockTest, NowIsLocalWallClockWithoutZoneConversion) {
  EXPECT_EQ(util::GetUnixTimeNOW(), kFixedSeconds);
  EXPECT_EQ(util::GetUnixTimeString(), std::to_string(kFixedSeconds));
  EXPECT_EQ(util::get_msec(), kFixedSeconds * 1000 + 250);

  // POSIX zone strings count hours west of Greenwich, so -9 means nine hours ahead of UTC, and the
  // fixed clock reads 32400 seconds more. The guard restores the fixture's UTC0 when the test
  // ends.
  ScopedTimeZone zone("<+09>-9");
  EXPECT_EQ(util::GetUnixTimeNOW(), kFixedSeconds + 9 * 3600);
  zone.set("<-0330>3:30");
  EXPECT_EQ(util::GetUnixTimeNOW(), kFixedSeconds - 3 * 3600 - 1800);
  // Daylight-saving time in force on the fixed day moves the value with it.
  zone.set("<-10>10<-09>,M1.1.0,M12.5.0");
  // Standard time is ten hours behind. The rule runs from the first Sunday of January to the last
  // Sunday of December, so 1 March falls inside it and gains the default one hour, leaving nine
  // behind.
  EXPECT_EQ(util::GetUnixTimeNOW(), kFixedSeconds - 9 * 3600);
}

TEST_F(UtilClockTest, NegativeTimeIsWrittenWithASign) {
  pel::setWallClockSource([] { return pel::WallClockReading{-5, 0}; });
  EXPECT_EQ(util::GetUnixTimeString(), "-5");
  // Nanoseconds add forward from the second: -5 plus 0.6 is -4.4, which is cut toward zero to -4.
  pel::setWallClockSource([] { return pel::WallClockReading{-5, 600'000'000}; });
  EXPECT_EQ(util::GetUnixTimeString(), "-4");
}

// The milliseconds belong to the same reading as the seconds: a clock that
// passes a second boundary between two reads must not pull the value back.
TEST_F(UtilClockTest, MillisecondsComeFromTheSameReadingAsTheSeconds) {
  // Static, so that the captureless lambda below can use it. It is reset by hand because its value
  // would survive into a repeated run of the test.
  static int reads;
  reads = 0;
  pel::setWallClockSource([] {
    return reads++ == 0 ? pel::WallClockReading{1000, 999'000'000} : pel::WallClockReading{1001, 1'000'000};
  });
  // 1000 seconds and 999 ms make 1,000,999. Pairing the first reading's seconds with the second
  // one's 1 ms would give 1,000,001, almost a second too early.
  EXPECT_EQ(util::get_msec(), 1'000'999);
  EXPECT_EQ(reads, 1);
}

TEST_F(UtilClockTest, ClocksBeyondTheCalendarClampAndLog) {
  pel::LogCapture log;
  // The year for this many seconds does not fit the int of a tm, so no local time exists for it.
  // Each of the two readings must log that once.
  pel::setWallClockSource([] { return pel::WallClockReading{INT64_MAX / 2, 0}; });
  EXPECT_EQ(util::GetUnixTimeNOW(), INT32_MAX);
  pel::setWallClockSource([] { return pel::WallClockReading{INT64_MIN / 2, 0}; });
  EXPECT_EQ(util::GetUnixTimeNOW(), INT32_MIN);
  EXPECT_EQ(log.errorCount(pel::state_log::kNoLocalTime), 2);
}

TEST(UtilRealClock, TimeZoneChangeShiftsNowByTheOffset) {
  ScopedTimeZone zone("UTC0");
  // The same clock as the app's: time() reads a coarser one, which can still
  // be in the last second when the precise clock has passed into the next.
  const auto seconds = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
  };
  // Under UTC the result must lie between two direct readings of the clock, which holds however
  // slowly the test runs.
  const std::time_t before = seconds();
  const std::int32_t utc = util::GetUnixTimeNOW();
  const std::time_t after = seconds();
  EXPECT_GE(utc, before);
  EXPECT_LE(utc, after);
  zone.set("<+05>-5");
  const std::int32_t ahead = util::GetUnixTimeNOW();
  EXPECT_GE(ahead - utc, 5 * 3600);
  // The two readings are taken at different moments, so up to two seconds may pass on top of the
  // five-hour shift.
  EXPECT_LE(ahead - utc, 5 * 3600 + 2);
}

TEST(UtilLogHook, DiscardsItsLine) {
  pel::LogCapture log;
  util::showAppXLog("onAppLing");
  EXPECT_TRUE(log.lines().empty());
}

TEST(UtilOpenLink, HandsTheUrlToTheLinkOpener) {
  pel::RecordingLinkOpener recorder;
  pel::setLinkOpener(&recorder);
  util::OpenLink("https://store.example.test/app?id=1&x=y");
  // The recorder lives on this stack frame, so the global pointer to it must be cleared before the
  // test returns.
  pel::setLinkOpener(nullptr);
  EXPECT_EQ(recorder.urls, std::vector<std::string>{"https://store.example.test/app?id=1&x=y"});
}

}  // namespace
}  // namespace state_test
