/*
 * Normalises text one code point or UTF-16 unit at a time and turns digit runs into numbers. The
 * functions keep no state between calls and don't depend on one another, so they can be called in
 * any order.
 */
#include "core/search/label_text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <limits>

#include "core/base/utf16.h"

namespace lumenar {

std::u16string lowerSameLength(std::u16string_view text) {
  std::u16string out(text);
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      if (unit >= u'A' && unit <= u'Z') out[i] = static_cast<char16_t>(unit + 32);
      ++i;
      continue;
    }
    char32_t cp = unit;
    std::size_t width = 1;
    // An unpaired surrogate fails this test and goes through as a single unit, so the index still
    // advances by one.
    if (U16_IS_LEAD(unit) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
      cp = U16_GET_SUPPLEMENTARY(unit, text[i + 1]);
      width = 2;
    }
    const auto lower = static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp)));
    const std::size_t lowerWidth = lower >= 0x10000 ? 2 : 1;
    if (lower != cp && lowerWidth == width) {
      if (width == 1) {
        out[i] = static_cast<char16_t>(lower);
      } else {
        out[i] = static_cast<char16_t>(U16_LEAD(lower));
        out[i + 1] = static_cast<char16_t>(U16_TRAIL(lower));
      }
    }
    i += width;
  }
  return out;
}

bool isQueryWhitespace(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      // U+200B lies just past this range and does not separate.
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::u16string compactLabel(std::u16string_view label) {
  std::u16string out;
  out.reserve(label.size());
  for (char16_t c : label) {
    if (!isTrimSpace(c)) out += c;
  }
  while (!out.empty() && out.back() == u'.') out.pop_back();
  // Dots go after the spaces, so "Sam. ." gives "Sam"; inner dots stay.
  return out;
}

// Expects only "0" to "9", since nothing here checks; empty input gives 0.
std::int64_t parseDigitsSaturating(std::u16string_view digits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (char16_t c : digits) {
    const int d = c - u'0';
    // Tested before multiplying, because signed overflow is undefined. At 922337203685477580 a
    // further 7 still fits, giving exactly kMax, while an 8 saturates.
    if (value > (kMax - d) / 10) return kMax;
    value = value * 10 + d;
  }
  return value;
}

}  // namespace lumenar
