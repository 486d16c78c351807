/*
 * Pins down how date texts become calendar days, how days are written back and how they are
 * subtracted. Text cases go through parseText, which wraps the text in a PlainValue, while null
 * and values of other kinds go to the parser directly. An unreadable value is expected to give an
 * empty optional, not an exception.
 */
#include "core/tracker/tracker_dates.h"

#include <gtest/gtest.h>

#include "core/tracker/tracker_test_dates.h"

namespace lumenar {
namespace {

using testing::ymd;

std::optional<TrackerDate> parseText(const std::string& text) {
  const PlainValue value(text);
  return parseTrackerDate(&value);
}

TEST(TrackerDates, TextsReadWithCalendarCarry) {
  struct Case {
    std::string text;
    std::optional<TrackerDate> expected;
  };
  // Month and day may overflow and carry on: 30 February 2025 is two days past the 28th, so 2
  // March, and day 0 of March is 28 February. The limits apply to the result after the carry, so
  // 9999-12-32 falls out although its year is in range.
  const std::vector<Case> cases = {
      {"2025-03-09", ymd(2025, 3, 9)},
      {"  2025-3-9 \t", ymd(2025, 3, 9)},
      {"2025- 3 -9", ymd(2025, 3, 9)},
      {"+2025-+3-+9", ymd(2025, 3, 9)},
      {"2025-02-30", ymd(2025, 3, 2)},
      {"2024-02-29", ymd(2024, 2, 29)},
      {"2025-13-01", ymd(2026, 1, 1)},
      {"2025-00-10", ymd(2024, 12, 10)},
      {"2025-03-00", ymd(2025, 2, 28)},
      {"0001-01-01", ymd(1, 1, 1)},
      {"9999-12-31", ymd(9999, 12, 31)},
      // Outside the calendar the document's date form cannot hold.
      {"0000-12-31", std::nullopt},
      {"9999-12-32", std::nullopt},
      {"10000-01-01", std::nullopt},
      {"2025-99999999999-01", std::nullopt},
      {"2025-01-99999999999999999999", std::nullopt},
      {"2025-03", std::nullopt},
      {"2025/03/09", std::nullopt},
      {"2025-03-09-1", std::nullopt},
      {"2025-03-09T10:00:00", std::nullopt},
      {"2025-3.5-09", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseText(c.text), c.expected);
  }
}

TEST(TrackerDates, OnlyTextsAreDates) {
  EXPECT_EQ(parseTrackerDate(nullptr), std::nullopt);
  // The number 20250309 stays a number, and a list holding a good date text is not unpacked.
  const PlainValue values[] = {PlainValue(), PlainValue(20250309), PlainValue(2025.5), PlainValue(true),
                               PlainValue(PlainList{PlainValue("2025-03-09")})};
  for (const auto& value : values) EXPECT_EQ(parseTrackerDate(&value), std::nullopt) << plainToText(value);
}

TEST(TrackerDates, WrittenWithPaddedParts) {
  EXPECT_EQ(formatTrackerDate(ymd(2025, 3, 9)), "2025-03-09");
  EXPECT_EQ(formatTrackerDate(ymd(987, 11, 20)), "0987-11-20");
  EXPECT_EQ(formatTrackerDate(kFirstTrackerDate), "0001-01-01");
  EXPECT_EQ(formatTrackerDate(kLastTrackerDate), "9999-12-31");
}

TEST(TrackerDates, DifferencesCountCalendarDays) {
  EXPECT_EQ(trackerDateDifference(ymd(2025, 3, 1), ymd(2025, 4, 1)), 31);
  EXPECT_EQ(trackerDateDifference(ymd(2025, 4, 1), ymd(2025, 3, 1)), -31);
  EXPECT_EQ(trackerDateDifference(ymd(2025, 1, 1), ymd(2025, 12, 31)), 364);
  EXPECT_EQ(trackerDateDifference(ymd(2024, 1, 1), ymd(2025, 1, 1)), 366);
  // The first day is not counted: the calendar holds 3652059 days, so its ends lie 3652058 apart.
  EXPECT_EQ(trackerDateDifference(kFirstTrackerDate, kLastTrackerDate), 3652058);
}

}  // namespace
}  // namespace lumenar
