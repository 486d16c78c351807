/*
 * Builds the list of books and chapters an edition has verses for, and answers moves and
 * corrections over it. readableCanonFor scans the verses into a chapter index, joins it with the
 * book table, sorts the rows and copies them into testament groups; the canon keeps just these two
 * lists. Lookups go by uid through bookIndex, and chapters are found by binary search, so the
 * chapter lists must be ascending and non-empty, as presentBookChapterIndex makes them.
 * parseReaderLocation has the typed text resolved to verse keys and passes the first verse through
 * clampLocation, so its result is a location the canon has.
 */
#include "core/reader/readable_canon.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

std::int64_t distance(std::int64_t a, std::int64_t b) {
  // Uids and chapters come from documents; a difference that overflows is
  // simply the farthest.
  constexpr auto kFarthest = std::numeric_limits<std::int64_t>::max();
  std::int64_t d = 0;
  // The minimum value is caught as well because negating it would overflow. An ordinary pair such
  // as 5 and 13 gives -8 and returns 8.
  if (__builtin_sub_overflow(a, b, &d) || d == std::numeric_limits<std::int64_t>::min()) return kFarthest;
  return d < 0 ? -d : d;
}

// The book must have at least one chapter: front() on an empty vector is undefined.
ReaderLocation firstChapterOf(const ReadableCanonBook& book) {
  return ReaderLocation{book.book.uid, book.chapters.front(), std::nullopt};
}

}  // namespace

ReadableCanon::ReadableCanon(std::vector<ReadableCanonBook> books, std::vector<ReadableCanonTestament> testaments)
    : books_(std::move(books)), testaments_(std::move(testaments)) {}

const ReadableCanon& ReadableCanon::empty() {
  static const ReadableCanon kEmpty;
  return kEmpty;
}

// A linear search in canon order, so the first of several books with one uid wins. Callers must
// compare the result with books_.size() before they index with it.
std::size_t ReadableCanon::bookIndex(std::int64_t bookUid) const {
  for (std::size_t i = 0; i < books_.size(); ++i)
    if (books_[i].book.uid == bookUid) return i;
  return books_.size();
}

// The pointer goes into books_, so it is valid only as long as this canon lives and is not
// assigned to.
const ReadableCanonBook* ReadableCanon::bookEntry(std::int64_t bookUid) const {
  const std::size_t i = bookIndex(bookUid);
  return i < books_.size() ? &books_[i] : nullptr;
}

const BibleBook* ReadableCanon::bookMeta(std::int64_t bookUid) const {
  const ReadableCanonBook* entry = bookEntry(bookUid);
  return entry ? &entry->book : nullptr;
}

std::string ReadableCanon::labelFor(const ReaderLocation& location) const {
  if (const BibleBook* book = bookMeta(location.bookUid)) return formatReaderLocationLabel(location, book->name);
  // The longest 64-bit value, sign included, takes 20 characters, so to_chars cannot run out of
  // room and its error code needs no check.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, location.bookUid).ptr;
  return formatReaderLocationLabel(location, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

ReaderLocation ReadableCanon::defaultLocation() const {
  if (books_.empty()) return ReaderLocation{1, 1, std::nullopt};
  return firstChapterOf(books_.front());
}

ReaderLocation ReadableCanon::clampLocation(const ReaderLocation& location) const {
  // This guard must come first, since the search for the nearest book starts from books_.front().
  if (books_.empty()) return defaultLocation();
  const ReadableCanonBook* entry = bookEntry(location.bookUid);
  if (!entry) {
    const ReadableCanonBook* nearest = &books_.front();
    for (const auto& book : books_) {
      // The strict comparison keeps the earlier book on a tie. With uids 40 and 44 in the canon, a
      // request for 42 is 2 away from both and stays at whichever comes first.
      if (distance(book.book.uid, location.bookUid) < distance(nearest->book.uid, location.bookUid)) nearest = &book;
    }
    // The requested chapter is dropped here even if the nearest book has a chapter of that number.
    return ReaderLocation{nearest->book.uid, nearest->chapters.front(), location.verse};
  }
  const auto& chapters = entry->chapters;
  if (std::binary_search(chapters.begin(), chapters.end(), location.chapter)) return location;
  // Chapters ascend, so the first of equally near chapters is the lower one.
  std::int64_t nearest = chapters.front();
  // With chapters 1, 2 and 6, a request for 4 is 2 away from both 2 and 6 and gives 2; a request
  // for 9 gives 6.
  for (const std::int64_t chapter : chapters) {
    if (distance(chapter, location.chapter) < distance(nearest, location.chapter)) nearest = chapter;
  }
  return ReaderLocation{location.bookUid, nearest, location.verse};
}

std::vector<ReaderLocation> ReadableCanon::flatLocations() const {
  std::vector<ReaderLocation> out;
  for (const auto& book : books_)
    for (const std::int64_t chapter : book.chapters) out.push_back(ReaderLocation{book.book.uid, chapter, std::nullopt});
  return out;
}

// The first flat entry of a (book, chapter) lies in the first canon book of
// that uid, as every earlier book has another uid; so the moves look there.
std::optional<ReaderLocation> ReadableCanon::nextChapter(const ReaderLocation& location) const {
  const std::size_t b = bookIndex(location.bookUid);
  if (b == books_.size()) return std::nullopt;
  const auto& chapters = books_[b].chapters;
  const auto it = std::lower_bound(chapters.begin(), chapters.end(), location.chapter);
  // lower_bound stops at the first chapter not below the wanted one, so equality must still be
  // tested: with chapters 1 and 3, a search for 2 stops at 3.
  if (it == chapters.end() || *it != location.chapter) return std::nullopt;
  // This is the next chapter present, not the number plus one: from chapter 1 of a book with 1 and
  // 3 the move goes to 3.
  if (it + 1 != chapters.end()) return ReaderLocation{location.bookUid, *(it + 1), std::nullopt};
  if (b + 1 == books_.size()) return std::nullopt;
  return firstChapterOf(books_[b + 1]);
}

std::optional<ReaderLocation> ReadableCanon::previousChapter(const ReaderLocation& location) const {
  const std::size_t b = bookIndex(location.bookUid);
  if (b == books_.size()) return std::nullopt;
  const auto& chapters = books_[b].chapters;
  const auto it = std::lower_bound(chapters.begin(), chapters.end(), location.chapter);
  if (it == chapters.end() || *it != location.chapter) return std::nullopt;
  if (it != chapters.begin()) return ReaderLocation{location.bookUid, *(it - 1), std::nullopt};
  if (b == 0) return std::nullopt;
  // Going back enters the earlier book at its last chapter, so that it undoes the step nextChapter
  // makes across the same boundary.
  return ReaderLocation{books_[b - 1].book.uid, books_[b - 1].chapters.back(), std::nullopt};
}

std::optional<ReaderLocation> ReadableCanon::nextBook(const ReaderLocation& location) const {
  const std::size_t b = bookIndex(location.bookUid);
  // The unknown book is tested first; only then does b + 1 == size mean the last book.
  if (b == books_.size() || b + 1 == books_.size()) return std::nullopt;
  return firstChapterOf(books_[b + 1]);
}

std::optional<ReaderLocation> ReadableCanon::previousBook(const ReaderLocation& location) const {
  const std::size_t b = bookIndex(location.bookUid);
  if (b == books_.size() || b == 0) return std::nullopt;
  return firstChapterOf(books_[b - 1]);
}

std::map<std::int64_t, std::vector<std::int64_t>> presentBookChapterIndex(const OrmaxBible& edition) {
  std::map<std::int64_t, std::vector<std::int64_t>> index;
  // Points at the chapter list of the book last seen, which saves a map lookup per verse. It stays
  // valid while books are added because inserting into a std::map does not move existing entries.
  std::vector<std::int64_t>* current = nullptr;
  std::int64_t currentBook = 0;
  for (const Verse& verse : edition.allVerses()) {
    if (!current || verse.book != currentBook) {
      current = &index[verse.book];
      currentBook = verse.book;
    }
    // Verses come in key order, so a chapter's verses are usually adjacent.
    if (current->empty() || current->back() != verse.chapter) current->push_back(verse.chapter);
  }
  // Chapters that came out of order or in several stretches are repaired here: 1, 2, 1 is sorted
  // to 1, 1, 2 and becomes 1, 2. Sorting must come first, as std::unique removes only adjacent
  // repeats.
  for (auto& [book, chapters] : index) {
    if (std::is_sorted(chapters.begin(), chapters.end()) &&
        std::adjacent_find(chapters.begin(), chapters.end()) == chapters.end()) {
      continue;
    }
    std::sort(chapters.begin(), chapters.end());
    chapters.erase(std::unique(chapters.begin(), chapters.end()), chapters.end());
  }
  return index;
}

std::set<std::int64_t> presentBookUids(const OrmaxBible& edition) {
  std::set<std::int64_t> uids;
  // The end hint makes insertion cheap while books ascend; in another order the set is still
  // correct, only slower to build.
  for (const Verse& verse : edition.allVerses()) uids.insert(uids.end(), verse.book);
  return uids;
}

ReadableCanon readableCanonFor(const OrmaxBible& edition, const std::vector<BibleBook>& bookTable,
                               const std::vector<BibleTestament>& testaments) {
  const auto index = presentBookChapterIndex(edition);
  if (index.empty() || bookTable.empty()) return ReadableCanon();

  std::vector<ReadableCanonBook> books;
  for (const BibleBook& book : bookTable) {
    const auto it = index.find(book.uid);
    if (it != index.end()) books.push_back(ReadableCanonBook{book, it->second});
  }
  // The sort has to be stable so that books of equal sort order keep their order in the table.
  std::stable_sort(books.begin(), books.end(), [](const ReadableCanonBook& a, const ReadableCanonBook& b) {
    return a.book.sortOrder < b.book.sortOrder;
  });

  std::vector<ReadableCanonTestament> groups;
  for (const BibleTestament& testament : testaments) {
    std::vector<ReadableCanonBook> members;
    for (const auto& book : books) {
      // A book without a testament id, or with an empty one, joins no group, even if a testament's
      // own id is empty. It still stays in the main list.
      if (book.book.testament && !book.book.testament->empty() && *book.book.testament == testament.id) {
        // Each group gets its own copy, because books is still needed for the testaments that
        // follow and is moved into the canon only at the end.
        members.push_back(book);
      }
    }
    if (!members.empty()) groups.push_back(ReadableCanonTestament{testament, std::move(members)});
  }
  return ReadableCanon(std::move(books), std::move(groups));
}

std::optional<ReaderLocation> parseReaderLocation(std::string_view text, const OrmaxBible& edition,
                                                  const ReadableCanon& canon,
                                                  const ReaderPassageResolver& resolveVerseKeys) {
  std::string_view passage = trimOrmaxText(text);
  if (!passage.empty() && passage.front() == '#') passage = trimOrmaxText(passage.substr(1));
  // The resolver is tested too, since calling an empty std::function throws
  // std::bad_function_call.
  if (passage.empty() || canon.isEmpty() || !resolveVerseKeys) return std::nullopt;
  const std::vector<std::int64_t> keys = resolveVerseKeys(passage);
  if (keys.empty()) return std::nullopt;
  const Verse* verse = edition.getVerseByInternalKey(keys.front());
  if (!verse) return std::nullopt;
  // Clamping is needed even for a verse the edition has, because the canon leaves out books that
  // the book table does not list.
  return canon.clampLocation(ReaderLocation{verse->book, verse->chapter, verse->verse});
}

std::vector<const Verse*> readerChapterVerses(const OrmaxBible& edition, std::int64_t bookUid, std::int64_t chapter) {
  return edition.getVerses(bookUid, chapter);
}

}  // namespace lumenar
