/*
 * Both paths end in copyVerses, which gets the caller's occurrences as they stand or a list built
 * here from the hits.
 */
#include "core/search/profile_formatting_facade.h"

#include <vector>

namespace lumenar {

std::u16string ProfileFormattingFacade::versesToPlainText(
    std::span<const SearchHit> hits, std::span<const BibleBook> books, const CopyProfile& copyProfile,
    std::optional<std::span<const CopyVerseOccurrence>> occurrences, const ReferenceProfile& referenceProfile,
    const TypographicProfile& typographicProfile) {
  if (hits.empty()) return u"";
  // With occurrences given, the hits count only through the test above; an empty occurrence span
  // still goes to copyVerses.
  if (occurrences) return copyVerses(books, copyProfile, referenceProfile, typographicProfile, *occurrences);
  std::vector<CopyVerseOccurrence> fromHits;
  fromHits.reserve(hits.size());
  for (const SearchHit& hit : hits) fromHits.push_back({hit.book, hit.chapter, hit.verseStart, hit.text});
  return copyVerses(books, copyProfile, referenceProfile, typographicProfile, fromHits);
}

}  // namespace lumenar
