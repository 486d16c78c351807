#pragma once

// The pure operations on book records that every book list is made of: the
// overlay of one record over another, the effective book list of an edition
// (the default table with every table merged in and each abbreviation given
// to one book), the reader's book label and the language-tag match that picks
// stacked tables.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"

namespace lumenar {

// A book list that is only read, whatever holds it.
using BookListView = std::span<const BibleBook>;

struct BookOverlayOptions {
  // The overlay is another edition's table: its name and index name only
  // become further names of the base.
  bool labelsOnly = false;
  // The overlay is a table of the same edition: its non-blank name replaces
  // the base's, which stays as a further name.
  bool overlayWinsName = false;
};

// A new record: the base's uid and sort order; names, abbreviations and other
// names united (no empty entry, no entry equal in lower case to an earlier
// one, the first spelling kept); the overlay's non-blank title; the base's
// proportions and verse counts unless it has none; the overlay's testament
// when it has one. Callers set at most one option. ownAbbreviationCount is 0.
BibleBook mergeBibleBookOverlay(const BibleBook& base, const BibleBook& overlay, BookOverlayOptions options = {});

// The effective book list of an edition: one record per default uid (1 to 66,
// no other), sorted by ascending sort order. `sharedBooks` (the edition's
// stacked shared tables) and then `ownBooks` (its header's books) rename and
// extend the default rows; every list of `otherEditionsBooks` (other editions'
// header books and stacked tables, in catalog order) only adds labels.
//
// Each abbreviation then belongs to exactly one book, compared trimmed, in
// lower case, without white space and without trailing dots: the own table
// wins over the shared tables, which win over the default table (the last
// book of one list that claims a key wins, whatever its uid); abbreviations
// that only other editions brought go to the first book in sort order that
// carries them. A book lists the abbreviations of its priority layer (own
// table, else shared tables, else default row) that it still owns first, as
// that layer writes them; ownAbbreviationCount counts them.
std::vector<BibleBook> mergeEffectiveBooks(BookListView ownBooks, std::span<const BookListView> otherEditionsBooks,
                                           BookListView sharedBooks);

// The name of a book in the reader's book picker: its trimmed title, else its
// trimmed name, else the default row's name for its uid, else its own name.
std::string readerBookLabel(const BibleBook& book);

// Language tags match, ignoring letter case, when they are equal or one is the
// other followed by "-" and more: "fr" matches "FR" and "fr-CA", not "fra".
// The empty tag matches only the empty tag.
bool bibleLanguagesMatch(std::string_view a, std::string_view b);

}  // namespace lumenar
