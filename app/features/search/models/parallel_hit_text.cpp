/*
 * Maps search hits of one edition to places in another, and supplies the book names a copy needs.
 * Both mapping functions first compare the two edition keys: when equal, the hit's own numbers are
 * used and `edition` is never consulted; otherwise each unified key is looked up in `edition`.
 * Nothing is kept between calls.
 */
#include "features/search/models/parallel_hit_text.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/bible_catalog/default_book_table.h"

namespace lumenar {

std::vector<CopyVerseOccurrence> copyOccurrencesForHits(std::span<const SearchHit> hits, const OrmaxBible& edition,
                                                        std::string_view copyEditionKey,
                                                        std::string_view hitsEditionKey) {
  std::vector<CopyVerseOccurrence> occurrences;
  if (copyEditionKey == hitsEditionKey) {
    for (const SearchHit& hit : hits) occurrences.push_back({hit.book, hit.chapter, hit.verseStart, hit.text});
    return occurrences;
  }
  // Shared by all the hits, so a verse that covers keys of two hits, or two keys of one hit, is
  // copied only once. The same-edition branch above has no such filter and gives one entry per
  // hit.
  std::unordered_set<std::int64_t> added;
  for (const SearchHit& hit : hits) {
    for (std::int64_t unifiedKey : hit.unifiedKeys) {
      for (const Verse* verse : edition.versesCoveringUKey(unifiedKey)) {
        if (!added.insert(verse->key()).second) continue;
        occurrences.push_back({verse->book, verse->chapter, verse->verse, verse->text});
      }
    }
  }
  return occurrences;
}

std::optional<HitReadLocation> readLocationForHit(const SearchHit& hit, const OrmaxBible& edition,
                                                  std::string_view actionEditionKey, std::string_view hitsEditionKey) {
  if (actionEditionKey == hitsEditionKey) return HitReadLocation{hit.book, hit.chapter, hit.verseStart};
  for (std::int64_t unifiedKey : hit.unifiedKeys) {
    const std::vector<const Verse*> covering = edition.versesCoveringUKey(unifiedKey);
    if (!covering.empty()) return HitReadLocation{covering.front()->book, covering.front()->chapter, covering.front()->verse};
  }
  // Also the result for a hit without unified keys.
  return std::nullopt;
}

std::vector<BibleBook> booksNamingHits(std::span<const BibleBook> editionBooks, std::span<const SearchHit> hits) {
  std::vector<BibleBook> books = editionBooks.empty() ? defaultBookTable()
                                                      : std::vector<BibleBook>(editionBooks.begin(), editionBooks.end());
  for (const SearchHit& hit : hits) {
    const bool named = std::any_of(books.begin(), books.end(), [&](const BibleBook& b) { return b.uid == hit.book; });
    // Once appended, the book counts as named, so further hits in it add nothing. Book 70 would be
    // named "70" with sort order 700.
    if (!named) books.push_back(BibleBook{.uid = hit.book, .name = std::to_string(hit.book), .sortOrder = hit.book * 10});
  }
  return books;
}

}  // namespace lumenar
