#pragma once

// Small text helpers of the formatting profiles: root-locale case mapping,
// line-break normalisation of UTF-16 text and code points. The UTF-8/UTF-16
// conversion and the white-space set are the document layer's (utf16.h).

#include <string>
#include <string_view>

#include "core/ormax/ormax_text.h"
#include "core/base/utf16.h"

namespace lumenar {

// Trimming by the program's one white-space set.
inline std::string_view trimSpaces(std::string_view text) { return trimOrmaxText(text); }
inline std::u16string_view trimSpaces(std::u16string_view text) { return trimView(text); }

// UTF-16 to UTF-8 with U+FFFD for a lone surrogate, for texts that must not
// fail (messages quoting what the user typed).
std::string utf16ToUtf8Lenient(std::u16string_view text);

// Full case mapping in the root locale.
std::string toUpperRoot(std::string_view text);
std::string toLowerRoot(std::string_view text);
std::u16string toUpperRoot(std::u16string_view text);
std::u16string toLowerRoot(std::u16string_view text);

// CR LF and a lone CR become LF.
std::u16string normalizeNewlines(std::u16string_view text);

// A Unicode scalar value: 0 to U+10FFFF without the surrogates.
inline bool isScalarValue(long long cp) {
  return cp >= 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Appends the code point in UTF-16.
void appendCodePoint(std::u16string& out, char32_t cp);

}  // namespace lumenar
