/*
 * Checks how search hits found in one edition are copied from, or opened in, another edition whose
 * verses are numbered differently. The fixture writes a small edition with a remapping to disk and
 * loads it into a catalog. Hits are then matched through their unified keys, not their own verse
 * numbers, unless the target is the edition they were found in. The last test covers the book
 * names that go with such a copy.
 */
#include "features/search/models/parallel_hit_text.h"

#include <gtest/gtest.h>

#include "search_fixture.h"

namespace lumenar {
namespace {

using testing::editionDocument;
using testing::SearchWorld;

// The other edition splits unified verse 1:1:1 over its verses 1:1:1 and
// 1:1:2, and has no book 5.
constexpr const char* kSplitting = "versification:\n  remapping:\n    1001002: 1001001\n    1001003: 1001002\n";

// A key packs book, chapter and verse as book * 1000000 + chapter * 1000 + verse, so 70001001
// splits into 70, 1 and 1.
SearchHit hitOf(std::int64_t key, std::vector<std::int64_t> unifiedKeys, std::u16string text) {
  SearchHit hit;
  hit.internalKey = key;
  hit.book = key / 1000000;
  hit.chapter = key / 1000 % 1000;
  hit.verseStart = hit.verseEnd = key % 1000;
  hit.unifiedKeys = std::move(unifiedKeys);
  hit.text = std::move(text);
  return hit;
}

class ParallelHitText : public ::testing::Test {
 protected:
  ParallelHitText() {
    // The edition has to be written first, because the catalog is loaded from the folder as it
    // stands.
    world_.addEdition("bible.other.ormax",
                      editionDocument("OTH", "en", "1:1:1 first half\n1:1:2 second half\n1:1:3 next\n", kSplitting));
    catalog_ = world_.catalog();
  }
  const OrmaxBible& other() const { return *catalog_.byAbbr("OTH"); }

  SearchWorld world_;
  BibleCatalog catalog_;
};

TEST_F(ParallelHitText, CopiesEachCoveringVerseOnceInHitOrder) {
  // Unified 1:1:2 is the other edition's 1:1:3, so "next" comes first. Unified 1:1:1 gives its two
  // halves, the third hit repeats that key and adds nothing, and book 5 has no verse there.
  const std::vector<SearchHit> hits = {hitOf(1001002, {1001002}, u"b"), hitOf(1001001, {1001001}, u"a"),
                                       hitOf(1001009, {1001001}, u"again"), hitOf(5001001, {5001001}, u"none")};
  const std::vector<CopyVerseOccurrence> copied = copyOccurrencesForHits(hits, other(), "OTH", "KJV");
  EXPECT_EQ(copied, (std::vector<CopyVerseOccurrence>{
                        {1, 1, 3, u"next"}, {1, 1, 1, u"first half"}, {1, 1, 2, u"second half"}}));

  const std::vector<CopyVerseOccurrence> own = copyOccurrencesForHits(hits, other(), "KJV", "KJV");
  ASSERT_EQ(own.size(), 4u) << "the hits' own edition copies the hits themselves";
  EXPECT_EQ(own[0], (CopyVerseOccurrence{1, 1, 2, u"b"}));
  EXPECT_TRUE(copyOccurrencesForHits({}, other(), "OTH", "KJV").empty());
}

TEST_F(ParallelHitText, OpensAtTheFirstCoveredUnifiedKey) {
  EXPECT_EQ(readLocationForHit(hitOf(1001001, {1001001}, u""), other(), "OTH", "KJV"), (HitReadLocation{1, 1, 1}));
  // The first key, 5:1:1, has no verse in this edition, so the second decides: unified 1:1:2 is
  // its 1:1:3.
  EXPECT_EQ(readLocationForHit(hitOf(2001001, {5001001, 1001002}, u""), other(), "OTH", "KJV"),
            (HitReadLocation{1, 1, 3}));
  EXPECT_EQ(readLocationForHit(hitOf(5001001, {5001001}, u""), other(), "OTH", "KJV"), std::nullopt)
      << "an edition without the hit's book";
  EXPECT_EQ(readLocationForHit(hitOf(5001001, {5001001}, u""), other(), "KJV", "KJV"), (HitReadLocation{5, 1, 1}));
}

// A copy names every hit's book whatever became of the edition: its own
// table, else the built-in one, else the book's number.
TEST(BooksNamingHits, ACopyCanAlwaysNameTheHitsBooks) {
  const std::vector<SearchHit> hits = {hitOf(1001001, {}, u"a"), hitOf(70001001, {}, u"b")};
  const std::vector<BibleBook> fallback = booksNamingHits({}, hits);
  // The 66 built-in books plus one entry for book 70, which that table lacks.
  ASSERT_EQ(fallback.size(), 67u);
  EXPECT_EQ(fallback.front().name, "Genesis");
  EXPECT_EQ(fallback.back().uid, 70);
  EXPECT_EQ(fallback.back().name, "70");

  const std::vector<BibleBook> own = {BibleBook{.uid = 1, .name = "Gênesis"}, BibleBook{.uid = 70, .name = "Extra"}};
  EXPECT_EQ(booksNamingHits(own, hits), own) << "the edition's own table names both";
}

}  // namespace
}  // namespace lumenar
