#pragma once

// The world the search harnesses read queries against, loaded once from the
// factory content: the King James edition, its effective book list (the
// English table, with the French and Portuguese tables' labels), and the
// separators of the built-in reference profile and of a French one.

#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"

namespace lumenar {

struct SearchFuzzFixture {
  OrmaxBible edition;
  std::vector<BibleBook> books;
  ReferenceSeparatorVocabulary vocabulary;
};

const SearchFuzzFixture& searchFuzzFixture();

}  // namespace lumenar
