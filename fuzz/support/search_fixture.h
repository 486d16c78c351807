#pragma once

// The world the search harnesses read queries against, loaded once from the
// factory content: the King James edition, its effective book list (the
// English table, with the French and Portuguese tables' labels), the canon a
// reader shows of it (the English table's books and testaments), and the
// separators of the built-in reference profile and of a French one.

#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/reader/readable_canon.h"

namespace lumenar {

struct SearchFuzzFixture {
  OrmaxBible edition;
  std::vector<BibleBook> books;
  ReadableCanon canon;
  ReferenceSeparatorVocabulary vocabulary;
};

const SearchFuzzFixture& searchFuzzFixture();

// The stored French profile and the built-in one, as a search gets them.
std::vector<ReferenceProfile> searchFuzzReferenceProfiles();

}  // namespace lumenar
