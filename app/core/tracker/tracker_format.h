#pragma once

// Numbers as tracker documents and screens spell them. Nothing here depends
// on the process locale: GTK sets it, and a French locale would read and
// write a decimal comma.

#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// The percentage rounded to two decimals (halves away from zero), without
// trailing zeros or a trailing decimal point, followed by "%": 12.5%, 33.33%,
// 100% for 99.999, 0% for 0.
std::string formatTrackerPercent(double value);

// A finite decimal number: an optional sign, then digits with an optional
// fraction (".5" and "5." included). No surrounding blanks, exponents,
// hexadecimal forms, "inf" or "nan"; none for those and for anything too
// large to be finite.
std::optional<double> parseTrackerDecimal(std::string_view text);

// The shortest decimal text, never with an exponent, that parseTrackerDecimal
// reads back as the same number; a whole number has no decimal point (3, not
// 3.0).
std::string formatTrackerDecimal(double value);

}  // namespace lumenar
