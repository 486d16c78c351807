/*
 * Pins how three numbers pack into one integer key, which texts read back as a reference, and what
 * the integer reader accepts. The key is book * 1000000 + chapter * 1000 + verse, so keys sort in
 * reading order while chapter and verse stay within 0 to 999.
 */
#include "core/bible_catalog/verse_key.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(VerseKeyTest, CombinesBookChapterAndVerse) {
  EXPECT_EQ(verseKeyOf(1, 1, 1), 1001001);
  EXPECT_EQ(verseKeyOf(66, 22, 21), 66022021);
  // Nothing checks the ranges: verse 1000 of chapter 1 is verse 0 of chapter 2.
  EXPECT_EQ(verseKeyOf(1, 1, 1000), verseKeyOf(1, 2, 0));
  EXPECT_EQ((VerseReference{43, 3, 16}.key()), 43003016);
  EXPECT_EQ(verseReferenceText(43, 3, 16), "43:3:16");
}

TEST(VerseKeyTest, ReadsReferenceTexts) {
  struct Case {
    const char* text;
    std::optional<VerseReference> expected;
  };
  // Exactly three decimal parts are needed. White space, leading zeros and a sign are accepted in
  // a part, so a negative verse reads without an error.
  const Case cases[] = {
      {"1:2:3", VerseReference{1, 2, 3}},
      {" 1 : 2 :\t3 ", VerseReference{1, 2, 3}},
      {"01:002:3", VerseReference{1, 2, 3}},
      {"+1:2:-3", VerseReference{1, 2, -3}},
      {"1:2", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"1:x:3", std::nullopt},
      {"1::3", std::nullopt},
      {"1:2:3:", std::nullopt},
      {"", std::nullopt},
      {"1:2:0x3", std::nullopt},
      {"1:2:3.0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseVerseReference(c.text), c.expected) << c.text;
}

TEST(VerseKeyTest, ReadsLooseIntegersWithin64Bits) {
  EXPECT_EQ(parseLooseInt(" 42\n"), 42);
  EXPECT_EQ(parseLooseInt("-7"), -7);
  EXPECT_EQ(parseLooseInt("9223372036854775807"), INT64_MAX);
  // The smallest value has no positive counterpart in 64 bits, so a reader that parses the digits
  // first and negates afterwards would fail here.
  EXPECT_EQ(parseLooseInt("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(parseLooseInt("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parseLooseInt("99999999999999999999999"), std::nullopt);
  EXPECT_EQ(parseLooseInt("-"), std::nullopt);
  EXPECT_EQ(parseLooseInt("+-1"), std::nullopt);
  EXPECT_EQ(parseLooseInt("1 2"), std::nullopt);
  EXPECT_EQ(parseLooseInt(""), std::nullopt);
}

}  // namespace
}  // namespace lumenar
