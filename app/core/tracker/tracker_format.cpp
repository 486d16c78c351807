/*
 * Writes percentages for the screen and converts decimals to and from text. Percentages are built
 * from whole hundredths by integer arithmetic; plain decimals go through std::to_chars and
 * std::from_chars, which ignore the locale.
 */
#include "core/tracker/tracker_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace lumenar {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point and at least one digit.
bool isUnsignedDecimal(std::string_view text) {
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (isDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// Without the check for a point, "100" would shrink to "1". With one, the loop stops at the point
// at the latest.
std::string withoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Hundredths as an integer are exact up to 2^53; beyond that the value has no
// fraction worth printing.
constexpr double kExactHundredths = 9007199254740992.0;

}  // namespace

std::string formatTrackerPercent(double value) {
  // Rounding comes before the sign is looked at, so -0.001 becomes 0 and prints as "0%", without a
  // minus.
  const double hundredths = std::round(value * 100.0);
  if (!std::isfinite(hundredths) || std::fabs(hundredths) >= kExactHundredths) {
    return formatTrackerDecimal(hundredths / 100.0) + "%";
  }
  const auto n = static_cast<std::int64_t>(hundredths);
  const std::int64_t magnitude = n < 0 ? -n : n;
  // The added "0" keeps the place of small remainders: 1205 hundredths are "12.05", not "12.5".
  std::string text = std::to_string(magnitude / 100) + "." + (magnitude % 100 < 10 ? "0" : "") +
                     std::to_string(magnitude % 100);
  return (n < 0 ? "-" : "") + withoutTrailingZeros(std::move(text)) + "%";
}

std::optional<double> parseTrackerDecimal(std::string_view text) {
  std::string_view digits = text;
  // std::from_chars takes no plus sign, so one sign is removed here and a minus is applied at the
  // end.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // Must come before std::from_chars, which would accept "inf" and "nan". It also refuses empty
  // text, so `text.front()` below has a character to read.
  if (!isUnsignedDecimal(digits)) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed);
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return text.front() == '-' ? -value : value;
}

std::string formatTrackerDecimal(double value) {
  // Large enough for any finite double in fixed notation, whose shortest form stays under 350
  // characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace lumenar
