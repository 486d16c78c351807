#pragma once

// "@" scope directives of a search query ("@NT", "@Gen", "@Gen-Dt",
// "@Ps;Prov", "@Gen.1-11"), standing at the start of the query or at its end,
// and the book-label table they are read with. Everything is a pure function
// of the query and the edition's effective book list; nothing is stored.
//
// `books` is always the effective book list of the edition searched, in its
// order (BibleCatalog::effectiveBooksFor).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/effective_books.h"

namespace lumenar {

// Which verses a search may return. Without a predicate it accepts every
// verse; with one, what the predicate accepts. No filter made here looks at
// the verse number.
class SearchScopeFilter {
 public:
  using Predicate = std::function<bool(std::int64_t book, std::int64_t chapter, std::int64_t verse)>;

  // No restriction.
  SearchScopeFilter() = default;

  // The verses of the given books; an empty set accepts nothing.
  static SearchScopeFilter wholeBooks(std::vector<std::int64_t> uids);
  // The verses of one book whose chapter lies from `first` to `last`.
  static SearchScopeFilter bookChapters(std::int64_t uid, std::int64_t first, std::int64_t last);

  bool hasPredicate() const { return static_cast<bool>(predicate_); }
  bool allowsVerse(std::int64_t book, std::int64_t chapter, std::int64_t verse) const;

  // What both accept; a filter without predicate gives way to the other.
  SearchScopeFilter intersect(const SearchScopeFilter& other) const;
  // What either accepts; either one without predicate gives no restriction.
  SearchScopeFilter unionWith(const SearchScopeFilter& other) const;

 private:
  explicit SearchScopeFilter(std::shared_ptr<const Predicate> predicate) : predicate_(std::move(predicate)) {}
  std::shared_ptr<const Predicate> predicate_;
};

// A query split into the text to search and its scope.
struct ParsedSearchQuery {
  std::u16string text{};
  SearchScopeFilter scope{};
};

enum class SearchScopeKind { all, ot, nt, books };

// The scope that the search screen's picker edits. `bookUids` keeps insertion
// order and holds each uid once; kind `all` carries no uid, kinds `ot` and
// `nt` carry the testament's uids of the edition's list.
struct SearchScopeSelection {
  SearchScopeKind kind = SearchScopeKind::all;
  std::vector<std::int64_t> bookUids{};

  static SearchScopeSelection all() { return {}; }
  static SearchScopeSelection books(const std::vector<std::int64_t>& uids);
  static SearchScopeSelection ot(const std::vector<std::int64_t>& uids);
  static SearchScopeSelection nt(const std::vector<std::int64_t>& uids);

  bool operator==(const SearchScopeSelection&) const = default;
};

// One entry of the label table: a lower-case label and the book that owns it.
struct BookLabel {
  std::int64_t uid = 0;
  std::u16string label{};

  bool operator==(const BookLabel&) const = default;
};

// Every label of every book (name, abbreviations, index name, other names,
// plus compact forms such as "1sam" for "1 Sam."), each owned by the first
// book that offers it, longest label first.
std::vector<BookLabel> bookLabelsLongestFirst(BookListView books);

// The book whose label equals the text, compared in lower case with one
// trailing "." dropped.
std::optional<BibleBook> bookForExactLabel(std::u16string_view text, BookListView books);

// The query without its leading or trailing scope region, and the filter of
// that region. An unrecognised "@" word stays in the text.
ParsedSearchQuery parseSearchQuery(std::u16string_view query, BookListView books);

// The filter of a region of "@" words: testament keywords intersected, book
// directives united, both intersected.
SearchScopeFilter parseScopeDirectives(std::u16string_view region, BookListView books);

// The query's scope region as typed (leading region first), or none.
std::optional<std::u16string> extractSearchQueryScopeRegion(std::u16string_view query, BookListView books);

// True when the region is made of testament keywords only ("@OT @nt").
bool scopeRegionIsTestamentKeywordsOnly(std::u16string_view region);

}  // namespace lumenar
