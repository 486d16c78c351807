/*
 * Checks the plain text that search hits turn into when they are copied. Each test builds hits
 * and, in some cases, verse occurrences, passes them through the fixture's copy helper and
 * compares the whole resulting string, so spacing, line breaks and citations all count. The helper
 * holds the books and profiles constant, which leaves hits and occurrences as the only inputs that
 * vary.
 */
#include "core/search/profile_formatting_facade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formatting/argument_error.h"
#include "core/base/utf16.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

SearchHit hit(std::int64_t book, std::int64_t chapter, std::int64_t verse, std::u16string text) {
  SearchHit h;
  // Packs the reference into one decimal number: 43, 3, 16 gives 43003016. Chapter and verse must
  // stay below 1000, or they carry into the field before them.
  h.internalKey = book * 1000000 + chapter * 1000 + verse;
  h.sortKey = h.internalKey;
  h.unifiedKeys = {h.internalKey};
  h.book = book;
  h.chapter = chapter;
  h.verseStart = verse;
  h.verseEnd = verse;
  h.text = std::move(text);
  return h;
}

class ProfileFormattingFacadeTest : public testing::Test {
 protected:
  // Leaving out the occurrences passes nullopt, which makes the hits themselves the verses to
  // copy. A given span only views the caller's vector.
  std::string copy(const std::vector<SearchHit>& hits,
                   std::optional<std::span<const CopyVerseOccurrence>> occurrences = std::nullopt) {
    return utf16ToUtf8(ProfileFormattingFacade::versesToPlainText(hits, test::defaultEffectiveBooks(), profile_,
                                                                  occurrences, builtinNeutralReferenceProfile(),
                                                                  builtinNeutralTypographicProfile()));
  }

  // The verse without quotes, its citation after it.
  const CopyProfile profile_ = builtinDefaultCopyProfile().copyWith({.setVerseInQuotes = false});
};

TEST_F(ProfileFormattingFacadeTest, NoHitsGiveNothingEvenWithOccurrences) {
  const std::vector<CopyVerseOccurrence> occurrences = {{43, 3, 16, u"For God so loved the world."}};
  // The hits decide whether there is anything to copy, so a filled occurrence list alone yields an
  // empty string.
  EXPECT_EQ(copy({}, occurrences), "");
  EXPECT_EQ(copy({}), "");
}

TEST_F(ProfileFormattingFacadeTest, WithoutOccurrencesEachHitIsOneVerseInHitOrder) {
  // 3:17 before 3:16 stays in that order and makes two blocks; 1:1 and 1:2 of
  // Genesis follow one another and make one.
  const std::vector<SearchHit> hits = {hit(43, 3, 17, u"For God sent not his Son."),
                                       hit(43, 3, 16, u"For God so loved the world."),
                                       hit(1, 1, 1, u"In the beginning."), hit(1, 1, 2, u"And the earth.")};
  EXPECT_EQ(copy(hits),
            "For God sent not his Son. (John 3:17)\n"
            "For God so loved the world. (John 3:16)\n"
            "In the beginning. And the earth. (Genesis 1:1-2)");
}

TEST_F(ProfileFormattingFacadeTest, GivenOccurrencesAreCopiedInsteadOfTheHits) {
  // The occurrences are the hits mapped into the edition copied from.
  const std::vector<CopyVerseOccurrence> occurrences = {{19, 23, 1, u"The LORD is my shepherd."}};
  // The hit must be there for any output, yet nothing of John 3:16 shows up in it.
  EXPECT_EQ(copy({hit(43, 3, 16, u"For God so loved the world.")}, occurrences),
            "The LORD is my shepherd. (Psalm 23:1)");
}

TEST_F(ProfileFormattingFacadeTest, AHitOfAnUnknownBookFails) {
  try {
    copy({hit(99, 1, 1, u"Nowhere.")});
    // Reached only if the copy returns without throwing.
    FAIL() << "expected an argument error";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.displayText(), "Invalid argument (bookUid): Unknown book uid: 99");
  }
}

}  // namespace
}  // namespace lumenar
