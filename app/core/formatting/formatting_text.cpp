/*
 * Converts, case-maps and cleans text, with ICU doing the Unicode work. The UTF-8 case functions
 * decode into an ICU string, map it and encode it again, while the UTF-16 ones go through fromU16
 * and toU16. The root locale keeps results independent of the user's language, so "i" becomes "I"
 * even on a Turkish system.
 */
#include "core/formatting/formatting_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace lumenar {

std::string utf16ToUtf8Lenient(std::u16string_view text) {
  std::u16string clean;
  clean.reserve(text.size());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c;
    // Advances i by one unit, or by two for a valid pair: D83D DE00 gives U+1F600. An unpaired
    // surrogate comes back as itself, which is how the next line detects it.
    U16_NEXT(text.data(), i, length, c);
    appendCodePoint(clean, U_IS_SURROGATE(c) ? 0xFFFD : static_cast<char32_t>(c));
  }
  return utf16ToUtf8(clean);
}

namespace {

icu::UnicodeString fromU16(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<std::int32_t>(text.size()));
}

std::u16string toU16(const icu::UnicodeString& s) {
  return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

std::string toU8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

// The result can be longer than the input: "ß" becomes "SS". Offsets into the original text do not
// carry over.
std::string toUpperRoot(std::string_view text) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  return toU8(s.toUpper(icu::Locale::getRoot()));
}

std::string toLowerRoot(std::string_view text) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  return toU8(s.toLower(icu::Locale::getRoot()));
}

std::u16string toUpperRoot(std::u16string_view text) {
  auto s = fromU16(text);
  return toU16(s.toUpper(icu::Locale::getRoot()));
}

std::u16string toLowerRoot(std::u16string_view text) {
  auto s = fromU16(text);
  return toU16(s.toLower(icu::Locale::getRoot()));
}

std::u16string normalizeNewlines(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      out += u'\n';
      // Skips the LF of a pair so that it yields one break, not two: "a\r\n\rb" becomes "a\n\nb".
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // Code points beyond the basic plane need two units, lead first: U+1F600 is stored as D83D
    // DE00.
    out += static_cast<char16_t>(U16_LEAD(cp));
    out += static_cast<char16_t>(U16_TRAIL(cp));
  }
}

}  // namespace lumenar
