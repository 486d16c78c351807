/*
 * Picks the shared tables that apply to an edition by their stems and folds them, with the
 * edition's own books, into one list per uid. bibleBooksStackStems sets the order, general to
 * specific: book merging walks it forward so that later tables win, and the testament lookup walks
 * it backward and stops at the first hit. Merging goes through BooksInUidOrder, which sorts once
 * at the end. The book views only borrow their lists, so those must outlive the merge.
 */
#include "core/bible_catalog/book_table_stack.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "core/bible_catalog/default_book_table.h"

namespace lumenar {

namespace {

// Lengths of stems and language tags count UTF-16 units, as every text length
// of the system does.
std::size_t utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes add nothing; a lead byte from 0xF0 starts a character outside the BMP,
    // which takes two UTF-16 units. "é" has two bytes and counts 1.
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

// Books by uid in first-insertion order.
class BooksInUidOrder {
 public:
  // The pointer goes into the vector, so it holds only until put adds another book.
  BibleBook* find(std::int64_t uid) {
    const auto it = index_.find(uid);
    return it == index_.end() ? nullptr : &books_[it->second];
  }
  void put(const BibleBook& book) {
    if (BibleBook* b = find(book.uid)) {
      *b = book;
      return;
    }
    // The index entry comes first, while size() is still the position the new book will get.
    index_.emplace(book.uid, books_.size());
    books_.push_back(book);
  }
  // The same edition's later table renames and extends what it overlays.
  void overlayOrAdd(const BibleBook& book) {
    if (BibleBook* b = find(book.uid)) {
      *b = mergeBibleBookOverlay(*b, book, {.overlayWinsName = true});
      return;
    }
    put(book);
  }
  // Sorting breaks the positions held in index_ and the list is then moved out, so this may only
  // be the last call on the object; the && makes callers say so. Books of equal sort order keep
  // their insertion order.
  std::vector<BibleBook> sortedBySortOrder() && {
    std::stable_sort(books_.begin(), books_.end(),
                     [](const BibleBook& a, const BibleBook& b) { return a.sortOrder < b.sortOrder; });
    return std::move(books_);
  }

 private:
  std::vector<BibleBook> books_;
  std::unordered_map<std::int64_t, std::size_t> index_;
};

}  // namespace

bool isSpecificBibleBooksStem(std::string_view editionKey, std::string_view language, std::string_view stem) {
  if (stem.size() > editionKey.size() || editionKey.substr(0, stem.size()) != stem) return false;
  // Leaves the plain language stem to the language step: with language "fr", the stem "fr" is not
  // specific but "fr-CA" is.
  if (utf16Length(stem) <= utf16Length(language)) return false;
  if (stem.size() == editionKey.size()) return true;
  // The stem is strictly shorter here, so the index is in range. For the key "fr-CA.abc", the stem
  // "fr-CA" is followed by "." and passes; "fr-C" is followed by "A" and fails.
  const char next = editionKey[stem.size()];
  return next == '.' || next == '-';
}

std::vector<std::string> bibleBooksStackStems(std::span<const std::string> stems, std::string_view editionKey,
                                              std::string_view language) {
  std::vector<std::string> out;
  for (const auto& stem : stems) {
    if (stem.find('.') == std::string::npos && bibleLanguagesMatch(language, stem)) {
      out.push_back(stem);
      // One language table at most joins the stack, so the order of the stems decides between
      // several that match.
      break;
    }
  }
  std::vector<std::string> specific;
  for (const auto& stem : stems)
    if (isSpecificBibleBooksStem(editionKey, language, stem)) specific.push_back(stem);
  // All of these are prefixes of the same key, so a longer stem is a more specific one and must
  // come later to win the merge.
  std::stable_sort(specific.begin(), specific.end(), [](const std::string& a, const std::string& b) {
    return utf16Length(a) < utf16Length(b);
  });
  out.insert(out.end(), specific.begin(), specific.end());
  return out;
}

std::vector<BibleBook> mergeStackedBibleBooks(std::span<const BookListView> lists) {
  BooksInUidOrder merged;
  for (const auto& list : lists)
    for (const auto& book : list) merged.overlayOrAdd(book);
  return std::move(merged).sortedBySortOrder();
}

std::vector<BibleBook> mergeSharedAndModuleBookTable(BookListView sharedBooks, BookListView ownBooks) {
  // Copied in the order given; lists from stackedSharedBooksForEdition are already sorted.
  if (ownBooks.empty()) return {sharedBooks.begin(), sharedBooks.end()};
  if (sharedBooks.empty()) {
    std::vector<BibleBook> out(ownBooks.begin(), ownBooks.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const BibleBook& a, const BibleBook& b) { return a.sortOrder < b.sortOrder; });
    return out;
  }
  BooksInUidOrder merged;
  // put replaces a book of the same uid outright, while the own books below are merged into what
  // they meet.
  for (const auto& book : sharedBooks) merged.put(book);
  for (const auto& book : ownBooks) merged.overlayOrAdd(book);
  return std::move(merged).sortedBySortOrder();
}

std::vector<BibleTestament> stackedTestamentsForEdition(std::string_view editionKey, std::string_view language,
                                                        const TestamentsByStem& testamentsByStem) {
  std::vector<std::string> keys;
  keys.reserve(testamentsByStem.size());
  for (const auto& entry : testamentsByStem) keys.push_back(entry.first);
  const auto stems = bibleBooksStackStems(keys, editionKey, language);
  // From the most specific stem down to the language stem. A stem whose testament list is empty
  // does not stop the search.
  for (auto stem = stems.rbegin(); stem != stems.rend(); ++stem) {
    for (const auto& [key, testaments] : testamentsByStem)
      if (key == *stem && !testaments.empty()) return testaments;
  }
  return {};
}

std::vector<BibleBook> stackedSharedBooksForEdition(const BooksByStem& booksByStem, std::string_view editionKey,
                                                    std::string_view language) {
  std::vector<std::string> keys;
  keys.reserve(booksByStem.size());
  for (const auto& entry : booksByStem) keys.push_back(entry.first);
  std::vector<BookListView> lists;
  for (const auto& stem : bibleBooksStackStems(keys, editionKey, language)) {
    for (const auto& [key, books] : booksByStem) {
      // An empty list is passed over, and of several lists under one stem only the first with
      // books is used.
      if (key == stem && !books.empty()) {
        lists.emplace_back(books);
        break;
      }
    }
  }
  if (lists.empty()) return {};
  return mergeStackedBibleBooks(lists);
}

std::vector<BibleBook> editionBookTable(const BibleMeta& edition, const BooksByStem& booksByStem) {
  const auto shared = stackedSharedBooksForEdition(booksByStem, edition.editionKey(), edition.language);
  auto table = mergeSharedAndModuleBookTable(shared, edition.books);
  // The default table stands in only as a whole: a table that lists some
  // books does not gain the others from it.
  if (table.empty()) return defaultBookTable();
  return table;
}

std::vector<BibleBook> editionEffectiveBooks(const BibleMeta& edition,
                                             std::span<const BibleMeta* const> catalogEditions,
                                             const BooksByStem& booksByStem) {
  const std::string key = edition.editionKey();
  const auto shared = stackedSharedBooksForEdition(booksByStem, key, edition.language);
  // Holds the other editions' stacked tables while the views point at them.
  std::deque<std::vector<BibleBook>> stacked;
  std::vector<BookListView> others;
  for (const BibleMeta* other : catalogEditions) {
    if (!other) continue;
    const std::string otherKey = other->editionKey();
    // Compared by key, not by address, so any other entry with this edition's key is left out too.
    if (otherKey == key) continue;
    if (!other->books.empty()) others.emplace_back(other->books);
    auto otherShared = stackedSharedBooksForEdition(booksByStem, otherKey, other->language);
    // A deque keeps its elements in place as it grows at the end, so the views taken earlier stay
    // valid; they are used up before `stacked` goes out of scope.
    if (!otherShared.empty()) others.emplace_back(stacked.emplace_back(std::move(otherShared)));
  }
  return mergeEffectiveBooks(edition.books, others, shared);
}

}  // namespace lumenar
