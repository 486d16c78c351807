#pragma once

// Which shared "bible-books" tables stack over an edition, how they merge with
// each other and with the edition's own books, and the book lists that the
// catalog derives for an edition from them. A table's stem is the text between
// "bible-books." and ".ormax" of its file name: a language stem ("fr") has no
// ".", a specific stem ("fr-CA", "fr.abc") is a prefix of edition keys.
//
// Everything here is a pure function of its arguments.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/bible_meta.h"
#include "core/bible_catalog/effective_books.h"

namespace lumenar {

// The non-empty book lists and testament lists of the bibles folder's tables
// by stem, in the order of the sorted file paths.
using BooksByStem = std::vector<std::pair<std::string, std::vector<BibleBook>>>;
using TestamentsByStem = std::vector<std::pair<std::string, std::vector<BibleTestament>>>;

// The stems that stack over the edition, general first: the first stem
// without "." whose language matches (bibleLanguagesMatch), when there is
// one, then every specific stem, shorter first (equal lengths keep their
// order). A stem that is both is listed twice.
std::vector<std::string> bibleBooksStackStems(std::span<const std::string> stems, std::string_view editionKey,
                                              std::string_view language);

// True when the edition key starts with the stem (case-sensitive), the stem is
// longer than the language tag, and the key ends right after the stem or goes
// on with "." or "-".
bool isSpecificBibleBooksStem(std::string_view editionKey, std::string_view language, std::string_view stem);

// The tables merged in order, general first: a later table's book overlays the
// earlier one of its uid (its name wins, the earlier names stay as other
// names); books of new uids join. Sorted by ascending sort order.
std::vector<BibleBook> mergeStackedBibleBooks(std::span<const BookListView> lists);

// The edition's own books over its stacked shared books: the shared list
// unchanged when there are no own books, the own books sorted when there are
// no shared ones, else each own book overlays the shared book of its uid (its
// name wins) or joins the list. Books of every uid stay, also beyond 66.
std::vector<BibleBook> mergeSharedAndModuleBookTable(BookListView sharedBooks, BookListView ownBooks);

// The testaments of the most specific stacked stem that has any, unmerged;
// none when no stacked stem has testaments.
std::vector<BibleTestament> stackedTestamentsForEdition(std::string_view editionKey, std::string_view language,
                                                        const TestamentsByStem& testamentsByStem);

// The merged stacked shared tables of an edition (empty when none applies).
std::vector<BibleBook> stackedSharedBooksForEdition(const BooksByStem& booksByStem, std::string_view editionKey,
                                                    std::string_view language);

// The book table of a loaded edition, for reading: exactly the books of its
// own and stacked shared tables, or the whole default table when those hold
// none. (An edition key with no edition has an empty table; that check is the
// catalog's.)
std::vector<BibleBook> editionBookTable(const BibleMeta& edition, const BooksByStem& booksByStem);

// The effective book list of a loaded edition, for recognising what the user
// types: mergeEffectiveBooks of its header books, of the header books and
// stacked tables of every other edition in `catalogEditions` (catalog order;
// the edition itself, found by its edition key, is passed over), and of its
// own stacked tables.
std::vector<BibleBook> editionEffectiveBooks(const BibleMeta& edition,
                                             std::span<const BibleMeta* const> catalogEditions,
                                             const BooksByStem& booksByStem);

}  // namespace lumenar
