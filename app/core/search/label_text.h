#pragma once

// Text helpers shared by the book labels, the scope directives and the typed
// references: what the user types is matched against book labels, so both
// sides must be lower-cased and compacted the same way.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumenar {

// Lower-cased code point by code point (simple case mapping, no locale), so
// that every position of the result matches the same position of the input.
// A code point whose lower case would take another number of UTF-16 units
// stays as it is.
std::u16string lowerSameLength(std::u16string_view text);

// The white space of the query syntax: what separates "@" tokens (tab, line
// feed, vertical tab, form feed, carriage return, space, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).
bool isQueryWhitespace(char16_t c);

// The label with every run of white space removed and every trailing "."
// removed; letter case is kept ("1 Sam." gives "1Sam").
std::u16string compactLabel(std::u16string_view label);

// True for "0" to "9".
inline bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal digits as a number; a run too long for 64 bits saturates at the
// largest value, which names no chapter or verse.
std::int64_t parseDigitsSaturating(std::u16string_view digits);

}  // namespace lumenar
