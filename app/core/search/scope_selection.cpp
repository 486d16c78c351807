/*
 * Converts between the "@" scope written in a search query and a selection of books that can be
 * edited. A round trip starts in projectSearchQueryScope, goes through setBookInSelection or
 * toggleBookInSelection, and ends in rewriteSearchQueryScope. Both edits expand the selection to a
 * plain uid list, change that list and let selectionFromUids choose the kind again. Nothing is
 * kept between calls, so the same book list has to be passed at each step for the results to fit
 * together.
 */
#include "core/search/scope_selection.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "core/bible_catalog/default_book_table.h"
#include "core/base/utf16.h"
#include "core/search/label_text.h"

namespace lumenar {
namespace {

// Both bounds are inclusive. A uid found in several rows is taken once, at its first row, because
// callers compare list sizes.
std::vector<std::int64_t> uidsWithin(BookListView books, std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> uids;
  for (const BibleBook& book : books) {
    if (book.uid >= first && book.uid <= last && std::find(uids.begin(), uids.end(), book.uid) == uids.end()) {
      uids.push_back(book.uid);
    }
  }
  return uids;
}

// Order does not matter, but both lists must be free of duplicates: with equal sizes, finding each
// uid of `b` in `a` then proves that the sets are equal.
bool sameMembers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  if (a.size() != b.size()) return false;
  const std::unordered_set<std::int64_t> set(a.begin(), a.end());
  return std::all_of(b.begin(), b.end(), [&](std::int64_t uid) { return set.contains(uid); });
}

std::size_t distinctUidCount(BookListView books) {
  std::unordered_set<std::int64_t> uids;
  for (const BibleBook& book : books) uids.insert(book.uid);
  return uids.size();
}

bool contains(const std::vector<std::int64_t>& uids, std::int64_t uid) {
  return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

// `uids` must hold no duplicates, since its size alone decides whether it covers the list. That
// test comes before the testament tests, so in an edition with only New Testament books a full
// selection is `all`, not `nt`. An empty list also means `all`: unchecking the last book lifts the
// restriction instead of leaving a scope that finds nothing.
SearchScopeSelection selectionFromUids(const std::vector<std::int64_t>& uids, BookListView books) {
  if (uids.empty() || uids.size() == distinctUidCount(books)) return SearchScopeSelection::all();
  const auto ot = protestantOtUids(books);
  if (sameMembers(uids, ot)) return SearchScopeSelection::ot(ot);
  const auto nt = protestantNtUids(books);
  if (sameMembers(uids, nt)) return SearchScopeSelection::nt(nt);
  return SearchScopeSelection::books(uids);
}

// The uids that the selection stands for, without the unselectable ones.
std::vector<std::int64_t> workingSet(const SearchScopeSelection& selection, BookListView books,
                                     const std::optional<std::vector<std::int64_t>>& selectable) {
  std::vector<std::int64_t> uids;
  switch (selection.kind) {
    case SearchScopeKind::books:
      uids = SearchScopeSelection::books(selection.bookUids).bookUids;
      break;
    case SearchScopeKind::nt:
      uids = protestantNtUids(books);
      break;
    case SearchScopeKind::ot:
      uids = protestantOtUids(books);
      break;
    // `all` starts from an empty list, not from every uid, so checking one book while nothing is
    // restricted narrows the selection to that book.
    case SearchScopeKind::all:
      break;
  }
  // Dropping uids can change the kind: with 39 Old Testament books of which one is not selectable,
  // 38 remain and selectionFromUids returns `books`.
  if (selectable) std::erase_if(uids, [&](std::int64_t uid) { return !contains(*selectable, uid); });
  return uids;
}

// A missing list allows every uid; a list that is present but empty allows none.
bool isSelectable(const std::optional<std::vector<std::int64_t>>& selectable, std::int64_t uid) {
  return !selectable || contains(*selectable, uid);
}

const BibleBook* findBook(BookListView books, std::int64_t uid) {
  for (const BibleBook& book : books) {
    if (book.uid == uid) return &book;
  }
  return nullptr;
}

std::u16string emitBookScope(const std::vector<std::int64_t>& uids, BookListView books) {
  if (uids.empty()) return {};
  // The selected rows with their positions in the list.
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < books.size(); ++i) {
    if (contains(uids, books[i].uid)) rows.push_back(i);
  }
  if (rows.empty()) return {};
  std::stable_sort(rows.begin(), rows.end(),
                   [&](std::size_t a, std::size_t b) { return books[a].sortOrder < books[b].sortOrder; });
  std::u16string text = u"@";
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows 0, 1, 2, 4 and 7 form the runs 0-2, 4 and 7: a gap in the positions ends a run, so an
    // unselected book in between is not swallowed by a dash. A run of two also gets the dash form.
    const bool runGoesOn = i + 1 < rows.size() && rows[i + 1] == rows[i] + 1;
    if (runGoesOn) continue;
    if (runStart > 0) text += u';';
    text += preferredBookScopeLabel(books[rows[runStart]]);
    if (i > runStart) {
      text += u'-';
      text += preferredBookScopeLabel(books[rows[i]]);
    }
    runStart = i + 1;
  }
  return text;
}

}  // namespace

std::vector<std::int64_t> protestantOtUids(BookListView books) { return uidsWithin(books, 1, kLastOldTestamentUid); }

std::vector<std::int64_t> protestantNtUids(BookListView books) {
  return uidsWithin(books, kLastOldTestamentUid + 1, kDefaultBookCount);
}

SearchScopeSelection projectSearchQueryScope(std::u16string_view query, BookListView books) {
  if (books.empty()) return SearchScopeSelection::all();
  const ParsedSearchQuery parsed = parseSearchQuery(trimView(query), books);
  if (!parsed.scope.hasPredicate()) return SearchScopeSelection::all();
  std::vector<std::int64_t> uids;
  for (const BibleBook& book : books) {
    if (parsed.scope.allowsVerse(book.uid, 1, 1) && !contains(uids, book.uid)) uids.push_back(book.uid);
  }
  if (uids.empty() || uids.size() == distinctUidCount(books)) return SearchScopeSelection::all();
  // Unlike selectionFromUids, this keeps `books` for a region that names books, even when they add
  // up to a full testament.
  const auto region = extractSearchQueryScopeRegion(query, books);
  if (region && scopeRegionIsTestamentKeywordsOnly(*region)) {
    const auto ot = protestantOtUids(books);
    if (sameMembers(uids, ot)) return SearchScopeSelection::ot(ot);
    const auto nt = protestantNtUids(books);
    if (sameMembers(uids, nt)) return SearchScopeSelection::nt(nt);
  }
  return SearchScopeSelection::books(uids);
}

SearchScopeSelection setBookInSelection(const SearchScopeSelection& selection, BookListView books,
                                        std::int64_t uid, bool selected,
                                        const std::optional<std::vector<std::int64_t>>& selectable) {
  auto uids = workingSet(selection, books, selectable);
  if (isSelectable(selectable, uid)) {
    if (selected) {
      if (!contains(uids, uid)) uids.push_back(uid);
    } else {
      std::erase(uids, uid);
    }
  }
  return selectionFromUids(uids, books);
}

SearchScopeSelection toggleBookInSelection(const SearchScopeSelection& selection, BookListView books,
                                           std::int64_t uid,
                                           const std::optional<std::vector<std::int64_t>>& selectable,
                                           ScopeToggleOptions options) {
  auto uids = workingSet(selection, books, selectable);
  const BibleBook* anchor = options.rangeAnchorUid ? findBook(books, *options.rangeAnchorUid) : nullptr;
  const BibleBook* target = findBook(books, uid);
  // An anchor or target that is not in the list makes the call fall back to a plain toggle. Taking
  // min and max lets the anchor lie on either side of the target.
  if (options.rangeFill && anchor && target) {
    const auto low = std::min(anchor->sortOrder, target->sortOrder);
    const auto high = std::max(anchor->sortOrder, target->sortOrder);
    for (const BibleBook& book : books) {
      if (book.sortOrder >= low && book.sortOrder <= high && isSelectable(selectable, book.uid) &&
          !contains(uids, book.uid)) {
        uids.push_back(book.uid);
      }
    }
    return selectionFromUids(uids, books);
  }
  if (isSelectable(selectable, uid)) {
    if (contains(uids, uid)) {
      std::erase(uids, uid);
    } else {
      uids.push_back(uid);
    }
  }
  return selectionFromUids(uids, books);
}

std::u16string emitScopeText(const SearchScopeSelection& selection, BookListView books) {
  switch (selection.kind) {
    case SearchScopeKind::all:
      return {};
    case SearchScopeKind::ot:
      return u"@OT";
    case SearchScopeKind::nt:
      return u"@NT";
    case SearchScopeKind::books:
      return emitBookScope(selection.bookUids, books);
  }
  return {};
}

std::u16string rewriteSearchQueryScope(std::u16string_view query, BookListView books,
                                       const SearchScopeSelection& selection) {
  // The scope goes to the end even if it was typed in front: "@NT love" with the `ot` selection
  // becomes "love @OT".
  const std::u16string text = parseSearchQuery(trimView(query), books).text;
  const std::u16string scope = emitScopeText(selection, books);
  if (scope.empty()) return text;
  if (text.empty()) return scope;
  return text + u' ' + scope;
}

std::u16string preferredBookScopeLabel(const BibleBook& book) {
  std::vector<std::string> candidates;
  if (book.ownAbbreviationCount > 0) {
    // The own abbreviations are read from the front of the list; capping the count keeps the range
    // below within its end.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(book.ownAbbreviationCount),
                                             book.abbreviations.size());
    candidates.assign(book.abbreviations.begin(), book.abbreviations.begin() + static_cast<std::ptrdiff_t>(count));
  } else {
    candidates = book.abbreviations;
    if (book.indexName) candidates.push_back(*book.indexName);
    candidates.push_back(book.name);
  }
  std::optional<std::u16string> best;
  for (const auto& candidate : candidates) {
    std::u16string compact = compactLabel(utf8ToUtf16(candidate));
    // The strict comparison keeps the earlier candidate when two are equally short. Candidates
    // that compact to nothing are passed over.
    if (!compact.empty() && (!best || compact.size() < best->size())) best = std::move(compact);
  }
  if (best) return *best;
  // 24 characters hold any 64-bit integer, which needs at most 20 with its sign, so the conversion
  // cannot run out of room.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, book.uid);
  return std::u16string(digits, written.ptr);
}

}  // namespace lumenar
