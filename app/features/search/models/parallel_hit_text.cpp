#include "features/search/models/parallel_hit_text.h"

#include <unordered_set>

namespace lumenar {

std::vector<CopyVerseOccurrence> copyOccurrencesForHits(std::span<const SearchHit> hits, const OrmaxBible& edition,
                                                        std::string_view copyEditionKey,
                                                        std::string_view hitsEditionKey) {
  std::vector<CopyVerseOccurrence> occurrences;
  if (copyEditionKey == hitsEditionKey) {
    for (const SearchHit& hit : hits) occurrences.push_back({hit.book, hit.chapter, hit.verseStart, hit.text});
    return occurrences;
  }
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
  return std::nullopt;
}

}  // namespace lumenar
