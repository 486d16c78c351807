#pragma once

// The days of a tracker: calendar days of the local calendar, without a time
// of day. Day counts are differences of calendar days, so a change of
// daylight-saving time in between never moves them.
//
// The calendar runs from 0001-01-01 to 9999-12-31: a date outside it cannot
// be written in the document's date form ("YYYY-MM-DD"), so it reads as no
// date at all.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/ormax/plain_value.h"

namespace lumenar {

using TrackerDate = std::chrono::year_month_day;

inline constexpr TrackerDate kFirstTrackerDate{std::chrono::year(1), std::chrono::month(1), std::chrono::day(1)};
inline constexpr TrackerDate kLastTrackerDate{std::chrono::year(9999), std::chrono::month(12),
                                              std::chrono::day(31)};

// The day of (year, month, day) with calendar carry: month 13 is January of
// the next year, 2025-02-30 is 2 March 2025, day 0 the last day of the month
// before. None when the day falls outside the calendar.
std::optional<TrackerDate> makeTrackerDate(std::int64_t year, std::int64_t month, std::int64_t day);

// The year padded with zeros to four digits, "-", the month and the day in two
// digits: 2025-03-09, 0987-01-01.
std::string formatTrackerDate(TrackerDate date);

// A front-matter value read as a date: a text "year-month-day" (trimmed; each
// part a decimal integer with an optional sign, blanks allowed) with calendar
// carry. None for an absent value, another kind of value, or any other text.
std::optional<TrackerDate> parseTrackerDate(const PlainValue* value);

// The calendar days from `from` to `to`: negative when `to` is earlier.
std::int64_t trackerDateDifference(TrackerDate from, TrackerDate to);

inline bool isValidTrackerDate(const std::optional<TrackerDate>& date) { return date.has_value(); }

// Today in the local time zone.
TrackerDate trackerToday();

}  // namespace lumenar
