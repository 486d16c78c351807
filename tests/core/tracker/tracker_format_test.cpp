/*
 * Checks percent and decimal texts against tables of values, first under the starting locale and
 * then under one with a decimal comma. The decimal writer and parser are held to one format, so a
 * written number must read back to the same double.
 */
#include "core/tracker/tracker_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/decimal_comma_locale.h"

namespace lumenar {
namespace {

TEST(TrackerFormat, PercentRoundsToTwoDecimalsWithoutTrailingZeros) {
  // Halves round away from zero, as 0.125 and -12.345 show. The double for 2.005 lies slightly
  // below it, so rounding its exact binary value would give 2%, not 2.01%. A value that rounds to
  // zero loses its minus sign.
  const std::vector<std::pair<double, std::string>> cases = {
      {12.5, "12.5%"},    {33.333, "33.33%"}, {99.999, "100%"}, {0.0, "0%"},     {100.0, "100%"},
      {4.75, "4.75%"},    {0.125, "0.13%"},   {2.005, "2.01%"}, {-0.001, "0%"},  {-12.345, "-12.35%"},
      {0.1, "0.1%"},      {3.08, "3.08%"},    {50.0, "50%"},    {0.004, "0%"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatTrackerPercent(value), text) << value;
}

TEST(TrackerFormat, DecimalsAreFiniteDecimalNumbersOnly) {
  // The whole text must match, without trimming, exponent or hexadecimal form, and at least one
  // digit is needed. Four hundred nines match the form but exceed the range of a double, so they
  // are refused rather than read as infinity.
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {"3", 3.0},
      {"3.012", 3.012},
      {"+3", 3.0},
      {"-3.5", -3.5},
      {"5.", 5.0},
      {".5", 0.5},
      {"007", 7.0},
      {"", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"1.2.3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3,5", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"0x1p3", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"1E-3", std::nullopt},
      {"++3", std::nullopt},
      {"3abc", std::nullopt},
      {std::string(400, '9'), std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseTrackerDecimal(text), expected) << text;
}

TEST(TrackerFormat, DecimalsWriteShortestWithoutExponent) {
  const std::vector<std::pair<double, std::string>> cases = {
      {3.0, "3"},        {2.5, "2.5"},      {3.012, "3.012"},  {0.1, "0.1"},
      {1e-7, "0.0000001"}, {1e21, "1000000000000000000000"}, {50.0, "50"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(formatTrackerDecimal(value), text);
    EXPECT_EQ(parseTrackerDecimal(text), value) << text;
  }
}

// GTK sets the process locale; a decimal comma must never appear or be needed.
TEST(TrackerFormat, NumbersIgnoreTheProcessLocale) {
  DecimalCommaLocale comma;
  // Without this check the lines below could pass on a system lacking such a locale and prove
  // nothing.
  ASSERT_TRUE(comma.active()) << comma.error();
  EXPECT_EQ(formatTrackerPercent(12.5), "12.5%");
  EXPECT_EQ(formatTrackerDecimal(3.012), "3.012");
  EXPECT_EQ(parseTrackerDecimal("3.012"), 3.012);
}

}  // namespace
}  // namespace lumenar
