#pragma once

// Copying search hits: the hits become verses to copy and go through the copy
// assembly. It sits with the search, above the formatting it drives, since it
// reads search hits.

#include <optional>
#include <span>
#include <string>

#include "core/bible_catalog/bible_book.h"
#include "core/formatting/copy_assembly.h"
#include "core/search/search_backend.h"

namespace lumenar {

class ProfileFormattingFacade {
 public:
  // The clipboard text of the hits. No hits give "" at once, even with
  // occurrences. The occurrences are normally the hits mapped into the edition
  // copied from, whose books are given; without them one occurrence is made
  // per hit, in hit order, from its book, chapter, first verse and text. An
  // occurrence whose book is not among the books throws ArgumentError
  // ("Unknown book uid").
  static std::u16string versesToPlainText(std::span<const SearchHit> hits, std::span<const BibleBook> books,
                                          const CopyProfile& copyProfile,
                                          std::optional<std::span<const CopyVerseOccurrence>> occurrences,
                                          const ReferenceProfile& referenceProfile,
                                          const TypographicProfile& typographicProfile);
};

}  // namespace lumenar
