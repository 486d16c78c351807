#pragma once

// The scope picker's side of the "@" directives: the selection a query's scope
// shows, its editing by one book or a range of books, and the rewrite of the
// query with a new selection. The picker keeps no scope of its own: it reads
// the query, edits a selection and writes the query back.
//
// `books` is the effective book list of the edition shown, in ascending sort
// order; `selectable`, when given, holds the uids that may be checked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/effective_books.h"
#include "core/search/scope_directives.h"

namespace lumenar {

// The uids 1 to 39 (resp. 40 to 66) that the list holds, in list order.
std::vector<std::int64_t> protestantOtUids(BookListView books);
std::vector<std::int64_t> protestantNtUids(BookListView books);

// The selection that the query's scope expresses: a book counts when the scope
// accepts its chapter 1, verse 1. Everything when no book or every book
// counts; `ot` / `nt` only for testament keywords that give exactly that
// testament's books.
SearchScopeSelection projectSearchQueryScope(std::u16string_view query, BookListView books);

// The selection with one book checked or unchecked. Books that are not
// selectable leave the selection; a uid that is not selectable is not changed.
SearchScopeSelection setBookInSelection(const SearchScopeSelection& selection, BookListView books,
                                        std::int64_t uid, bool selected,
                                        const std::optional<std::vector<std::int64_t>>& selectable);

struct ScopeToggleOptions {
  std::optional<std::int64_t> rangeAnchorUid{};
  bool rangeFill = false;
};

// The selection with one book toggled, or, with `rangeFill` and an anchor,
// with every selectable book from the anchor to the book (by sort order)
// added; a range fill never removes.
SearchScopeSelection toggleBookInSelection(const SearchScopeSelection& selection, BookListView books,
                                           std::int64_t uid,
                                           const std::optional<std::vector<std::int64_t>>& selectable,
                                           ScopeToggleOptions options = {});

// The directive text of a selection: "" for everything, "@OT", "@NT", or "@"
// and runs of neighbouring books joined by ";" ("@Gen-Lev;Dt;Ps").
std::u16string emitScopeText(const SearchScopeSelection& selection, BookListView books);

// The query without its scope region, then a blank and the selection's text.
std::u16string rewriteSearchQueryScope(std::u16string_view query, BookListView books,
                                       const SearchScopeSelection& selection);

// The shortest compact label of a book among its own abbreviations (all its
// abbreviations, index name and name when it has no own ones); its uid in
// decimal when it has none.
std::u16string preferredBookScopeLabel(const BibleBook& book);

}  // namespace lumenar
