#include "core/widgets/model/text_offsets.h"

#include <gtest/gtest.h>

#include <string>

namespace lumenar {
namespace {

// "a", "é" (2 bytes), U+1D11E (a surrogate pair, 4 bytes), a note sentinel
// U+E000 (3 bytes), "b". Units 0..5, bytes 0..10.
const std::u16string kText = u"a\u00E9\U0001D11E\uE000b";

TEST(TextOffsetsTest, GivesTheUtf8OfTheText) {
  const TextOffsets offsets(kText);
  EXPECT_EQ(offsets.utf8(), "a\xC3\xA9\xF0\x9D\x84\x9E\xEE\x80\x80" "b");
  EXPECT_EQ(offsets.utf16Length(), 6u);
  EXPECT_EQ(offsets.byteLength(), 11u);
}

TEST(TextOffsetsTest, MapsSingleOffsetsBothWays) {
  const TextOffsets offsets(kText);
  struct Case {
    std::size_t utf16;
    std::size_t byte;
  };
  // Between characters the two agree exactly.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{4, 7}, Case{5, 10}, Case{6, 11}}) {
    EXPECT_EQ(offsets.byteIndex(c.utf16), c.byte) << c.utf16;
    EXPECT_EQ(offsets.utf16Offset(c.byte), c.utf16) << c.byte;
  }
  // Inside a character: its start.
  EXPECT_EQ(offsets.byteIndex(3), 3u) << "between the units of the pair";
  for (std::size_t b : {4u, 5u, 6u}) EXPECT_EQ(offsets.utf16Offset(b), 2u) << b;
  EXPECT_EQ(offsets.utf16Offset(2), 1u) << "the second byte of é";
  EXPECT_EQ(offsets.utf16Offset(8), 4u) << "inside the sentinel";
  // Past the end: the end.
  EXPECT_EQ(offsets.byteIndex(99), 11u);
  EXPECT_EQ(offsets.utf16Offset(99), 6u);
}

TEST(TextOffsetsTest, RangesKeepWholeCharacters) {
  const TextOffsets offsets(kText);
  struct Case {
    Utf16Range utf16;
    ByteRange bytes;
  };
  const Case cases[] = {
      {{2, 4}, {3, 7}},    // the pair exactly
      {{3, 4}, {3, 7}},    // starting inside the pair: its start
      {{2, 3}, {3, 7}},    // ending inside the pair: its end
      {{3, 3}, {3, 3}},    // empty inside the pair
      {{4, 5}, {7, 10}},   // the sentinel
      {{5, 99}, {10, 11}}, // past the end
      {{5, 2}, {10, 10}},  // reversed: empty at its start
  };
  for (const Case& c : cases) {
    EXPECT_EQ(offsets.byteRange(c.utf16.start, c.utf16.end), c.bytes) << c.utf16.start << ".." << c.utf16.end;
  }
  EXPECT_EQ(offsets.utf16Range(3, 7), (Utf16Range{2, 4}));
  EXPECT_EQ(offsets.utf16Range(4, 6), (Utf16Range{2, 4})) << "both bounds inside the pair";
  EXPECT_EQ(offsets.utf16Range(2, 8), (Utf16Range{1, 5})) << "inside é and inside the sentinel";
  EXPECT_EQ(offsets.utf16Range(10, 50), (Utf16Range{5, 6}));
  EXPECT_EQ(offsets.utf16Range(7, 3), (Utf16Range{4, 4}));
}

TEST(TextOffsetsTest, RoundTripsEveryCharacterBoundary) {
  const std::u16string text = u"\U0001F600\U0001F600x\u0301y\uE001\uE020z";
  const TextOffsets offsets(text);
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool inPair = i > 0 && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (inPair) continue;
    EXPECT_EQ(offsets.utf16Offset(offsets.byteIndex(i)), i) << i;
  }
}

TEST(TextOffsetsTest, CarriesALoneSurrogateAsAReplacementCharacter) {
  // A high surrogate without its low half, then a low one alone.
  const std::u16string text = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
  const TextOffsets offsets(text);
  EXPECT_EQ(offsets.utf8(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
  EXPECT_EQ(offsets.byteIndex(2), 4u);
  EXPECT_EQ(offsets.byteIndex(3), 5u);
  EXPECT_EQ(offsets.utf16Offset(5), 3u);
  EXPECT_EQ(offsets.byteRange(1, 2), (ByteRange{1, 4}));
}

TEST(TextOffsetsTest, AnEmptyTextHasOnlyOffsetZero) {
  const TextOffsets offsets(u"");
  EXPECT_EQ(offsets.utf8(), "");
  EXPECT_EQ(offsets.byteIndex(3), 0u);
  EXPECT_EQ(offsets.utf16Offset(3), 0u);
  EXPECT_EQ(offsets.byteRange(0, 4), (ByteRange{0, 0}));
}

}  // namespace
}  // namespace lumenar
