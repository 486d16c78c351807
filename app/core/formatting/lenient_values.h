#pragma once

// The forgiving readers of profile rows: a hand-edited file with "Yes" for a
// flag or "3" for a number still reads.

#include <cstdint>
#include <optional>
#include <string>

#include "core/ormax/plain_value.h"

namespace lumenar {

// Absent (nullptr) or null gives `defaultValue`; a flag is itself; a number is
// true unless it equals zero; anything else is true when its text, lower-cased,
// is "true", "1" or "yes".
bool lenientBool(const PlainValue* value, bool defaultValue = false);

// Absent or null gives none; an integer is itself; a real is truncated toward
// zero; any other value is its text read as a decimal integer, none when it is
// not one. A real that is not finite or lies beyond the 64-bit range gives
// none, so one odd value cannot make a whole profile file unreadable.
std::optional<std::int64_t> lenientInt(const PlainValue* value);

// The text form of a present, non-null value (a number becomes its decimal
// text); none otherwise.
std::optional<std::string> textForm(const PlainValue* value);

}  // namespace lumenar
