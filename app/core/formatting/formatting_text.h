#pragma once

// Small text helpers of the formatting profiles: UTF-8/UTF-16 conversion at the
// row edge, trimming by the program's white-space set, root-locale case
// mapping and line-break normalisation.

#include <string>
#include <string_view>

namespace lumenar {

// Ill-formed input becomes U+FFFD; never fails.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000 and U+FEFF.
bool isTrimSpace(char32_t c);
std::string_view trimSpaces(std::string_view text);
std::u16string_view trimSpaces(std::u16string_view text);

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
