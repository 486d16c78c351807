#pragma once

// Editions and book lists for the search tests: the 66 default books, and an
// edition with exactly the default verse counts (31,102 verses) whose texts
// are short and predictable.

#include <string>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"

namespace lumenar::test {

// The effective book list of an edition with no tables of its own: the
// default table, each abbreviation owned by its default book.
const std::vector<BibleBook>& defaultEffectiveBooks();

// An edition of every verse of the default table; the text of a verse is
// "<book> <chapter> <verse>" in words of digits. Loaded once per test run.
const OrmaxBible& defaultCountsBible();

// An edition from an ormax text: front matter lines and a version-1.0 body.
OrmaxBible bibleFromText(const std::string& frontMatter, const std::string& body);

}  // namespace lumenar::test
