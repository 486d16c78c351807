/*
 * Builds, reads, writes and compares tracker days. Text is trimmed, split at dashes and read as
 * three integers, which makeTrackerDate then carries into a real calendar day or rejects. Day
 * arithmetic goes through sys_days, a plain count of days, so month lengths and leap years need no
 * handling here.
 */
#include "core/tracker/tracker_dates.h"

#include <ctime>
#include <string_view>
#include <vector>

#include "core/formatting/lenient_values.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

using std::chrono::sys_days;

// Beyond these, any carry lands outside the calendar, and the arithmetic
// below stays far from overflowing.
constexpr std::int64_t kMaxCarryMonths = 12 * 10000;
constexpr std::int64_t kMaxCarryDays = 366 * 10000;

// Rounds towards minus infinity where `/` rounds towards zero: -1 by 12 gives -1, not 0. Month 0
// needs this to fall into the year before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool inCalendar(sys_days day) { return day >= sys_days(kFirstTrackerDate) && day <= sys_days(kLastTrackerDate); }

std::string padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The parts are views into `text` and last only as long as it does. A minus sign splits too, so
// "2025--3-1" gives four parts and is refused by parseTrackerDate.
std::vector<std::string_view> splitAtDashes(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find('-'); at != std::string_view::npos; at = text.find('-', from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::optional<std::int64_t> decimalInteger(std::string_view text) {
  const PlainValue value{text};
  return lenientInt(&value);
}

}  // namespace

std::optional<TrackerDate> makeTrackerDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Years 0 and 10000 pass here because a carry can still bring them inside: year 0, month 13 is
  // January of year 1.
  if (year < 0 || year > 10000 || month < -kMaxCarryMonths || month > kMaxCarryMonths || day < -kMaxCarryDays ||
      day > kMaxCarryDays) {
    return std::nullopt;
  }
  const std::int64_t monthIndex = month - 1;
  // Month 0 of 2025 has index -1, so the year becomes 2024 and the month 12. The limits above keep
  // the carried year within what std::chrono::year can hold.
  const std::int64_t carriedYear = year + floorDiv(monthIndex, 12);
  const std::int64_t monthOfYear = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
  const sys_days first{std::chrono::year(static_cast<int>(carriedYear)) /
                       std::chrono::month(static_cast<unsigned>(monthOfYear)) / std::chrono::day(1)};
  // Counting from the first of the month makes the day carry: 2025-02-30 is 1 February plus 29
  // days, which is 2 March.
  const sys_days result = first + std::chrono::days(day - 1);
  if (!inCalendar(result)) return std::nullopt;
  return TrackerDate(result);
}

std::string formatTrackerDate(TrackerDate date) {
  return padded(static_cast<int>(date.year()), 4) + "-" + padded(static_cast<unsigned>(date.month()), 2) + "-" +
         padded(static_cast<unsigned>(date.day()), 2);
}

std::optional<TrackerDate> parseTrackerDate(const PlainValue* value) {
  if (value == nullptr || !value->isText()) return std::nullopt;
  const std::string_view text = trimOrmaxText(value->asText());
  if (text.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = splitAtDashes(text);
  if (parts.size() != 3) return std::nullopt;
  const auto year = decimalInteger(parts[0]);
  const auto month = decimalInteger(parts[1]);
  const auto day = decimalInteger(parts[2]);
  if (!year || !month || !day) return std::nullopt;
  return makeTrackerDate(*year, *month, *day);
}

std::int64_t trackerDateDifference(TrackerDate from, TrackerDate to) {
  return (sys_days(to) - sys_days(from)).count();
}

TrackerDate trackerToday() {
  const std::time_t now = std::time(nullptr);
  // std::tm counts years from 1900 and months from 0, hence the two additions below: 125 and 2
  // stand for March 2025.
  std::tm local{};
  localtime_r(&now, &local);
  return TrackerDate(std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                     std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

}  // namespace lumenar
