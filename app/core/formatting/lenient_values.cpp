/*
 * Reads loosely typed values as flags, integers or text without failing on an odd one. Each reader
 * settles absent and null first, and the flag and integer readers then try the native types before
 * falling back to the text from plainToText.
 */
#include "core/formatting/lenient_values.h"

#include <charconv>
#include <cmath>

#include "core/formatting/formatting_text.h"

namespace lumenar {

bool lenientBool(const PlainValue* value, bool defaultValue) {
  if (value == nullptr || value->isNull()) return defaultValue;
  if (value->isBool()) return value->asBool();
  if (value->isInt()) return value->asInt() != 0;
  // NaN is unequal to zero and so reads as true.
  if (value->isReal()) return value->asReal() != 0.0;
  std::string text = plainToText(*value);
  // Only ASCII letters can lower-case to the words compared here.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text == "true" || text == "1" || text == "yes";
}

std::optional<std::int64_t> lenientInt(const PlainValue* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (value->isInt()) return value->asInt();
  if (value->isReal()) {
    // Truncation comes before the range check, so -2.9 gives -2. The cast below is undefined for
    // values outside the range.
    const double d = std::trunc(value->asReal());
    // 2^63 is exactly representable; everything below it fits.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  const std::string text = plainToText(*value);
  std::string_view s = trimSpaces(text);
  // from_chars accepts no leading plus, so "+5" is cut to "5". "+-5" keeps its plus and is
  // refused, as is a lone "+".
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  std::int64_t out = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed: "12a" stops at the "a" and gives none, as does a number too
  // large for 64 bits.
  if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> textForm(const PlainValue* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  return plainToText(*value);
}

}  // namespace lumenar
