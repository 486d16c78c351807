/*
 * Turns "@" directives at the start or end of a search query into a filter over book, chapter and
 * verse, and parts them from the words to search. parseSearchQuery trims the query, findRegion
 * tries a leading region and then a trailing one, and parseRegion combines the region's tokens
 * into one filter. Labels are looked up in a BookLabelTable made from the caller's books. A filter
 * wraps a shared, constant predicate; one without a predicate allows every verse, and the
 * combining functions treat that as a case of its own.
 */
#include "core/search/scope_directives.h"

#include <algorithm>

#include "core/bible_catalog/default_book_table.h"
#include "core/base/utf16.h"
#include "core/search/book_label_table.h"
#include "core/search/label_text.h"

namespace lumenar {
namespace {

enum class Testament { oldTestament, newTestament };

// Matches the whole word in either case. Callers ask here before they try book labels, so a label
// spelt like one of these words is not reached by a bare directive.
std::optional<Testament> testamentKeyword(std::u16string_view inner) {
  const std::u16string lower = lowerSameLength(inner);
  if (lower == u"ot" || lower == u"at" || lower == u"ancien" || lower == u"old") return Testament::oldTestament;
  if (lower == u"nt" || lower == u"new" || lower == u"nouveau") return Testament::newTestament;
  return std::nullopt;
}

// Works from the fixed uid ranges of the default book table, not from the caller's books. The two
// ranges share no uid, and a book with a uid above kDefaultBookCount belongs to neither.
SearchScopeFilter testamentFilter(Testament testament) {
  std::vector<std::int64_t> uids;
  const std::int64_t first = testament == Testament::oldTestament ? 1 : kLastOldTestamentUid + 1;
  const std::int64_t last = testament == Testament::oldTestament ? kLastOldTestamentUid : kDefaultBookCount;
  for (std::int64_t uid = first; uid <= last; ++uid) uids.push_back(uid);
  return SearchScopeFilter::wholeBooks(std::move(uids));
}

std::u16string_view trimQuery(std::u16string_view text) { return trimView(text); }

// Empty text is no number, which is what makes "3-" and "-3" fail as chapter ranges.
bool allDigits(std::u16string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// The rest after a label: an optional "." then digits, "-", digits.
std::optional<std::pair<std::int64_t, std::int64_t>> chapterRangeRest(std::u16string_view rest) {
  if (!rest.empty() && rest.front() == u'.') rest.remove_prefix(1);
  // The first dash splits, so "1-2-3" leaves "2-3" on the right and is refused.
  const auto dash = rest.find(u'-');
  if (dash == std::u16string_view::npos) return std::nullopt;
  const auto left = rest.substr(0, dash);
  const auto right = rest.substr(dash + 1);
  if (!allDigits(left) || !allDigits(right)) return std::nullopt;
  const std::int64_t a = parseDigitsSaturating(left);
  const std::int64_t b = parseDigitsSaturating(right);
  // The ends may be typed in either order: "5-2" gives 2 to 5.
  return std::pair{std::min(a, b), std::max(a, b)};
}

// Two exact labels joined by a dash. The last dash splits, so the left label may hold a dash
// itself but the right one may not.
std::optional<SearchScopeFilter> bookRangeFilter(std::u16string_view directive, const BookLabelTable& table) {
  const auto dash = directive.rfind(u'-');
  if (dash == std::u16string_view::npos || dash == 0 || dash + 1 == directive.size()) return std::nullopt;
  const auto left = trimQuery(directive.substr(0, dash));
  const auto right = trimQuery(directive.substr(dash + 1));
  if (left.empty() || right.empty() || allDigits(right)) return std::nullopt;
  const BibleBook* from = table.exact(left);
  const BibleBook* to = table.exact(right);
  if (!from || !to) return std::nullopt;
  // The span follows the sort order of the given books, not their uids. Labels with sort orders 43
  // and 40 give every listed book from 40 to 43, whichever was typed first.
  const std::int64_t low = std::min(from->sortOrder, to->sortOrder);
  const std::int64_t high = std::max(from->sortOrder, to->sortOrder);
  std::vector<std::int64_t> uids;
  for (const BibleBook& book : table.books()) {
    if (book.sortOrder >= low && book.sortOrder <= high) uids.push_back(book.uid);
  }
  return SearchScopeFilter::wholeBooks(std::move(uids));
}

// Tries a chapter range, then a book range, then a plain label. For "john3-5" the label "john"
// leaves "3-5", hence chapters 3 to 5 of that book. "john3" has no dash, so it passes only if it
// is a label itself.
std::optional<SearchScopeFilter> bookDirectiveFilter(std::u16string_view directive, const BookLabelTable& table) {
  const std::u16string lower = lowerSameLength(directive);
  // A label that fits but leaves no valid range does not end the search, since a shorter one may
  // still leave one. Where several do, the longest wins.
  for (const auto& entry : table.longestFirst()) {
    if (!std::u16string_view(lower).starts_with(entry.label)) continue;
    if (const auto range = chapterRangeRest(std::u16string_view(lower).substr(entry.label.size()))) {
      return SearchScopeFilter::bookChapters(entry.uid, range->first, range->second);
    }
  }
  if (auto range = bookRangeFilter(directive, table)) return range;
  if (const BibleBook* book = table.exact(directive)) return SearchScopeFilter::wholeBooks({book->uid});
  return std::nullopt;
}

// The non-empty trimmed pieces of a ";" list.
std::vector<std::u16string_view> listSegments(std::u16string_view inner) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  // start may equal the size, where substr still gives an empty piece. After the last piece it is
  // one past the size, which must end the loop because substr would throw there.
  while (start <= inner.size()) {
    const auto end = std::min(inner.find(u';', start), inner.size());
    const auto part = trimQuery(inner.substr(start, end - start));
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// Strict on purpose of the split: one unknown piece of a ";" list rejects the whole token, which
// then stays in the text to search.
bool isRecognizedScopeToken(std::u16string_view token, const BookLabelTable& table) {
  if (token.size() < 2 || token.front() != u'@') return false;
  const auto inner = token.substr(1);
  if (testamentKeyword(inner)) return true;
  if (inner.find(u';') != std::u16string_view::npos) {
    for (const auto part : listSegments(inner)) {
      if (!bookDirectiveFilter(part, table)) return false;
    }
    return true;
  }
  return bookDirectiveFilter(inner, table).has_value();
}

struct Token {
  std::size_t start;
  std::size_t end;
};

// Gives half-open positions rather than words, so that trailingRegion can look at the character
// before a token. Each token holds at least one character, which callers rely on when they read
// front().
std::vector<Token> splitAtWhitespace(std::u16string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isQueryWhitespace(text[i])) ++i;
    // Blanks at the end would otherwise add an empty token.
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !isQueryWhitespace(text[i])) ++i;
    tokens.push_back({start, i});
  }
  return tokens;
}

// The label table is made only when a token has to be recognised.
class LazyTable {
 public:
  explicit LazyTable(BookListView books) : books_(books) {}
  // Builds the table on the first call and returns the same one afterwards. A query without "@" is
  // turned away before it gets here.
  const BookLabelTable& get() {
    if (!table_) table_.emplace(books_);
    return *table_;
  }

 private:
  BookListView books_;
  std::optional<BookLabelTable> table_;
};

struct Region {
  // The region's text and where the text to search lies.
  std::u16string region;
  // A view into the query passed to findRegion, which must outlive this struct. The region is an
  // owned string because leadingRegion joins its tokens anew.
  std::u16string_view text;
};

// The leading region of a trimmed query that starts with "@".
std::optional<Region> leadingRegion(std::u16string_view query, LazyTable& table) {
  std::u16string region;
  std::size_t pos = 0;
  std::size_t stop = 0;
  bool any = false;
  while (true) {
    while (pos < query.size() && query[pos] == u' ') ++pos;
    // Only plain spaces are skipped between tokens, so any other white space ends the region here.
    if (pos >= query.size() || query[pos] != u'@') break;
    std::size_t end = pos + 1;
    while (end < query.size() && !isQueryWhitespace(query[end])) ++end;
    if (end == pos + 1) break;
    const auto token = query.substr(pos, end - pos);
    // The first unknown token ends the region but keeps what came before: if "foo" is no label,
    // "@ot @foo love" gives the region "@ot" and leaves "@foo love" to search.
    if (!isRecognizedScopeToken(token, table.get())) break;
    if (any) region += u' ';
    region += token;
    any = true;
    pos = end;
    // pos may yet run over blanks before a word that is not taken, so the end of the last accepted
    // token is kept apart.
    stop = end;
  }
  if (!any) return std::nullopt;
  return Region{std::move(region), query.substr(stop)};
}

// The trailing region of a trimmed query: the leftmost "@" at the start or
// after a blank from which every word to the end is a recognised "@" token.
std::optional<Region> trailingRegion(std::u16string_view query, LazyTable& table) {
  if (query.find(u'@') == std::u16string_view::npos) return std::nullopt;
  const auto tokens = splitAtWhitespace(query);
  // Every token from `first` on is a recognised scope token.
  std::size_t first = tokens.size();
  // Walks back from the last word and stops at the first that is no scope token. In "love @ot @nt"
  // it leaves first at 1, the index of "@ot".
  while (first > 0) {
    const Token& t = tokens[first - 1];
    const auto word = query.substr(t.start, t.end - t.start);
    if (word.size() < 2 || word.front() != u'@' || !isRecognizedScopeToken(word, table.get())) break;
    --first;
  }
  for (std::size_t k = first; k < tokens.size(); ++k) {
    const std::size_t at = tokens[k].start;
    // A token that follows other white space than a plain space cannot open the region; the next
    // one is tried instead.
    if (at == 0 || query[at - 1] == u' ') {
      std::u16string_view before = query.substr(0, at);
      while (!before.empty() && isTrimSpace(before.back())) before.remove_suffix(1);
      return Region{std::u16string(trimQuery(query.substr(at))), before};
    }
  }
  return std::nullopt;
}

// Expects a trimmed query, since it tests the first character. A leading region wins: in "@ot love
// @nt" the final "@nt" stays in the text. If the first token is unknown, the end is still tried.
std::optional<Region> findRegion(std::u16string_view trimmedQuery, LazyTable& table) {
  if (trimmedQuery.empty()) return std::nullopt;
  if (trimmedQuery.front() == u'@') {
    if (auto leading = leadingRegion(trimmedQuery, table)) return leading;
  }
  return trailingRegion(trimmedQuery, table);
}

// Testament keywords narrow the scope and book directives widen it; the two results are then
// intersected. So "@nt @gen @john" joins both books and keeps only John. Unknown words are
// skipped, unlike in isRecognizedScopeToken.
SearchScopeFilter parseRegion(std::u16string_view region, const BookLabelTable& table) {
  std::optional<SearchScopeFilter> testament;
  std::optional<SearchScopeFilter> books;
  // The first filter is taken as it is. A union with a default filter would allow everything,
  // which is why an optional marks "none yet".
  auto addBooks = [&](const SearchScopeFilter& filter) { books = books ? books->unionWith(filter) : filter; };
  for (const Token& t : splitAtWhitespace(region)) {
    auto part = region.substr(t.start, t.end - t.start);
    if (part.front() == u'@') part.remove_prefix(1);
    if (part.empty()) continue;
    if (const auto keyword = testamentKeyword(part)) {
      const auto filter = testamentFilter(*keyword);
      // "@ot @nt" therefore allows no verse at all.
      testament = testament ? testament->intersect(filter) : filter;
    } else if (part.find(u';') != std::u16string_view::npos) {
      std::optional<SearchScopeFilter> list;
      for (const auto segment : listSegments(part)) {
        if (auto filter = bookDirectiveFilter(segment, table)) list = list ? list->unionWith(*filter) : *filter;
      }
      if (list) addBooks(*list);
    } else if (auto filter = bookDirectiveFilter(part, table)) {
      addBooks(*filter);
    }
  }
  if (testament && books) return testament->intersect(*books);
  if (testament) return *testament;
  if (books) return *books;
  // No token gave a filter, so nothing is restricted.
  return {};
}

void appendUnique(std::vector<std::int64_t>& out, std::int64_t uid) {
  if (std::find(out.begin(), out.end(), uid) == out.end()) out.push_back(uid);
}

}  // namespace

// The predicate searches by bisection, so the uids must be sorted first. An empty list gives a
// filter that refuses every verse, not an unrestricted one.
SearchScopeFilter SearchScopeFilter::wholeBooks(std::vector<std::int64_t> uids) {
  std::sort(uids.begin(), uids.end());
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  return SearchScopeFilter(std::make_shared<const Predicate>(
      [uids = std::move(uids)](std::int64_t book, std::int64_t, std::int64_t) {
        return std::binary_search(uids.begin(), uids.end(), book);
      }));
}

// Both ends are included, and first must not exceed last or nothing matches.
SearchScopeFilter SearchScopeFilter::bookChapters(std::int64_t uid, std::int64_t first, std::int64_t last) {
  return SearchScopeFilter(
      std::make_shared<const Predicate>([uid, first, last](std::int64_t book, std::int64_t chapter, std::int64_t) {
        return book == uid && chapter >= first && chapter <= last;
      }));
}

bool SearchScopeFilter::allowsVerse(std::int64_t book, std::int64_t chapter, std::int64_t verse) const {
  return !predicate_ || (*predicate_)(book, chapter, verse);
}

// An unrestricted side adds no condition, so the other is returned unwrapped. Otherwise the new
// predicate shares ownership of both and does not depend on the operands' lifetime.
SearchScopeFilter SearchScopeFilter::intersect(const SearchScopeFilter& other) const {
  if (!predicate_) return other;
  if (!other.predicate_) return *this;
  return SearchScopeFilter(std::make_shared<const Predicate>(
      [a = predicate_, b = other.predicate_](std::int64_t book, std::int64_t chapter, std::int64_t verse) {
        return (*a)(book, chapter, verse) && (*b)(book, chapter, verse);
      }));
}

// Here one unrestricted side makes the whole union unrestricted, the reverse of intersect.
SearchScopeFilter SearchScopeFilter::unionWith(const SearchScopeFilter& other) const {
  if (!predicate_ || !other.predicate_) return {};
  return SearchScopeFilter(std::make_shared<const Predicate>(
      [a = predicate_, b = other.predicate_](std::int64_t book, std::int64_t chapter, std::int64_t verse) {
        return (*a)(book, chapter, verse) || (*b)(book, chapter, verse);
      }));
}

// Repeated uids are dropped and the order of first appearance is kept: 7, 3, 7 becomes 7, 3.
SearchScopeSelection SearchScopeSelection::books(const std::vector<std::int64_t>& uids) {
  SearchScopeSelection selection{SearchScopeKind::books, {}};
  for (auto uid : uids) appendUnique(selection.bookUids, uid);
  return selection;
}

// Only the kind differs from books(); the uids are not checked against the testament.
SearchScopeSelection SearchScopeSelection::ot(const std::vector<std::int64_t>& uids) {
  auto selection = books(uids);
  selection.kind = SearchScopeKind::ot;
  return selection;
}

SearchScopeSelection SearchScopeSelection::nt(const std::vector<std::int64_t>& uids) {
  auto selection = books(uids);
  selection.kind = SearchScopeKind::nt;
  return selection;
}

std::vector<BookLabel> bookLabelsLongestFirst(BookListView books) {
  const BookLabelTable table(books);
  std::vector<BookLabel> labels;
  labels.reserve(table.longestFirst().size());
  // The labels are copied into strings so that the result outlasts the local table.
  for (const auto& entry : table.longestFirst()) labels.push_back({entry.uid, std::u16string(entry.label)});
  return labels;
}

std::optional<BibleBook> bookForExactLabel(std::u16string_view text, BookListView books) {
  const BookLabelTable table(books);
  if (const BibleBook* book = table.exact(text)) return *book;
  return std::nullopt;
}

// Finding and parsing the region share one LazyTable, so the labels are tabulated at most once per
// call. A query made only of directives gives empty text with its filter.
ParsedSearchQuery parseSearchQuery(std::u16string_view query, BookListView books) {
  const auto trimmed = trimQuery(query);
  LazyTable table(books);
  if (auto region = findRegion(trimmed, table)) {
    return {std::u16string(trimQuery(region->text)), parseRegion(region->region, table.get())};
  }
  return {std::u16string(trimmed), {}};
}

// Takes words with or without "@", and makes no table for a blank region.
SearchScopeFilter parseScopeDirectives(std::u16string_view region, BookListView books) {
  if (splitAtWhitespace(region).empty()) return {};
  return parseRegion(region, BookLabelTable(books));
}

// A leading region comes back with single spaces between its tokens, a trailing one with the
// spacing typed.
std::optional<std::u16string> extractSearchQueryScopeRegion(std::u16string_view query, BookListView books) {
  LazyTable table(books);
  if (auto region = findRegion(trimQuery(query), table)) return std::u16string(trimQuery(region->region));
  return std::nullopt;
}

bool scopeRegionIsTestamentKeywordsOnly(std::u16string_view region) {
  const auto tokens = splitAtWhitespace(region);
  if (tokens.empty()) return false;
  for (const Token& t : tokens) {
    auto part = region.substr(t.start, t.end - t.start);
    if (part.front() == u'@') part.remove_prefix(1);
    // A lone "@" fails here, although parseRegion skips it, and so does a ";" list of keywords.
    if (part.empty() || !testamentKeyword(part)) return false;
  }
  return true;
}

}  // namespace lumenar
