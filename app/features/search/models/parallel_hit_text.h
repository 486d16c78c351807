#pragma once

// Carrying the hits of one edition over to another through their unified
// keys: the verses to copy, and where to open a hit, in the other edition.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/copy_profile/copy_profile.h"
#include "core/search/search_backend.h"

namespace lumenar {

// The verses to copy for the hits, in their order: the hits themselves when
// `copyEditionKey` is the hits' edition; otherwise the verses of `edition`
// that cover each hit's unified keys, each verse once, at its first place.
std::vector<CopyVerseOccurrence> copyOccurrencesForHits(std::span<const SearchHit> hits, const OrmaxBible& edition,
                                                        std::string_view copyEditionKey,
                                                        std::string_view hitsEditionKey);

struct HitReadLocation {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;

  bool operator==(const HitReadLocation&) const = default;
};

// Where the hit opens in `edition`: its own place when `actionEditionKey` is
// the hits' edition; else the first verse covering the first of its unified
// keys that the edition covers; none when it covers none of them.
std::optional<HitReadLocation> readLocationForHit(const SearchHit& hit, const OrmaxBible& edition,
                                                  std::string_view actionEditionKey, std::string_view hitsEditionKey);

// The book list a copy of the hits cites them with: the edition's own, else
// (the edition no longer loaded, or the catalog not yet) the built-in table;
// a book of a hit that neither names is cited by its number, so that a copy
// never fails on a book it cannot name.
std::vector<BibleBook> booksNamingHits(std::span<const BibleBook> editionBooks, std::span<const SearchHit> hits);

}  // namespace lumenar
