/*
 * Converts text between UTF-8 and UTF-16 both ways and trims white space, comparing against fixed
 * strings. Malformed input must end in a FormatException whose message holds the offset where the
 * bad sequence starts, so the error tests compare whole messages.
 */
#include "core/base/utf16.h"

#include <gtest/gtest.h>

#include "core/base/error.h"

namespace lumenar {
namespace {

TEST(Utf16Test, RoundTripsEveryPlane) {
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // a é 中 😀 z
  const std::u16string utf16 = utf8ToUtf16(utf8);
  EXPECT_EQ(utf16, u"a\u00E9\u4E2D\U0001F600z");
  EXPECT_EQ(utf16.size(), 6u);  // the emoji takes two code units
  EXPECT_EQ(utf16ToUtf8(utf16), utf8);
  EXPECT_EQ(utf8ToUtf16(""), u"");
}

TEST(Utf16Test, RejectsMalformedUtf8WithItsOffset) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  // The offset is that of the sequence's first byte, even when a later byte is at fault: E2 28 A1
  // breaks at its second byte and still reports 0.
  const Case cases[] = {
      {"ab\x80", "Invalid UTF-8 byte sequence at offset 2"},            // stray continuation
      {"\xC0\x80", "Invalid UTF-8 byte sequence at offset 0"},          // overlong NUL
      {"x\xE0\x80\x80", "Invalid UTF-8 byte sequence at offset 1"},     // overlong 3-byte
      {"\xED\xA0\x80", "Invalid UTF-8 byte sequence at offset 0"},      // surrogate D800
      {"\xF4\x90\x80\x80", "Invalid UTF-8 byte sequence at offset 0"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", "Invalid UTF-8 byte sequence at offset 0"},
      {"abc\xE2\x82", "Invalid UTF-8 byte sequence at offset 3"},       // truncated at the end
      {"\xE2\x28\xA1", "Invalid UTF-8 byte sequence at offset 0"},      // bad continuation
  };
  for (const auto& c : cases) {
    try {
      utf8ToUtf16(c.bytes);
      // Reached when the call accepts the bytes; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error for case " << c.message;
    } catch (const FormatException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(Utf16Test, RejectsLoneSurrogates) {
  const std::u16string high = u"ab" + std::u16string(1, char16_t(0xD800)) + u"c";
  const std::u16string low = std::u16string(1, char16_t(0xDC00));
  try {
    utf16ToUtf8(high);
    ADD_FAILURE();
  } catch (const FormatException& e) {
    EXPECT_EQ(e.message(), "Lone UTF-16 surrogate at offset 2");
  }
  EXPECT_THROW(utf16ToUtf8(low), FormatException);
}

TEST(Utf16Test, TrimsExactlyTheWhiteSpaceSet) {
  // The spaces around the inner "a" stay, since trimming works on the two ends alone.
  EXPECT_EQ(trimmed(u"\u00A0\u3000\t a b\uFEFF\u0085\u2028\u202F"), u"a b");
  EXPECT_EQ(trimmed(u"\u200Bx\u200B"), u"\u200Bx\u200B");  // zero-width space is not white space
  EXPECT_EQ(trimmed(u"   "), u"");
}

}  // namespace
}  // namespace lumenar
