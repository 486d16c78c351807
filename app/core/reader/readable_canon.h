#pragma once

// The books and chapters that one edition really contains, in display order
// and grouped by testament when its book tables define testaments; the moves
// of the reader between chapters and books; the correction of a location the
// edition lacks; the typed passage of the reader's passage field; and the
// verses of one chapter.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/bible_catalog/verse.h"
#include "core/reader/reader_location.h"

namespace lumenar {

struct ReadableCanonBook {
  // The row of the edition's book table.
  BibleBook book{};
  // The chapters with at least one verse, ascending, never empty.
  std::vector<std::int64_t> chapters{};

  bool operator==(const ReadableCanonBook&) const = default;
};

struct ReadableCanonTestament {
  BibleTestament testament{};
  // The canon's books of this testament, in canon order, never empty.
  std::vector<ReadableCanonBook> books{};

  bool operator==(const ReadableCanonTestament&) const = default;
};

// Immutable; every operation is a pure function of the lists.
class ReadableCanon {
 public:
  // The empty canon: no books, no testaments.
  ReadableCanon() = default;
  ReadableCanon(std::vector<ReadableCanonBook> books, std::vector<ReadableCanonTestament> testaments);

  // One shared empty canon.
  static const ReadableCanon& empty();

  // By ascending sort order of their books.
  const std::vector<ReadableCanonBook>& books() const { return books_; }
  // Possibly empty.
  const std::vector<ReadableCanonTestament>& testaments() const { return testaments_; }
  bool isEmpty() const { return books_.empty(); }

  // The first canon book with that uid; nullptr when there is none.
  const ReadableCanonBook* bookEntry(std::int64_t bookUid) const;
  const BibleBook* bookMeta(std::int64_t bookUid) const;

  // formatReaderLocationLabel with the book's name (not its title), or with
  // the uid in decimal when the canon lacks the book.
  std::string labelFor(const ReaderLocation& location) const;

  // The first chapter of the first book, without verse; book 1, chapter 1
  // for the empty canon.
  ReaderLocation defaultLocation() const;

  // The location itself when the canon has its book and chapter; else the
  // nearest book (by uid; the earlier in canon order on a tie) at its first
  // chapter, or the nearest chapter of the same book (the lower on a tie).
  // The verse is carried over. The empty canon gives defaultLocation().
  ReaderLocation clampLocation(const ReaderLocation& location) const;

  // Every (book, chapter) of the canon in order, without verse.
  std::vector<ReaderLocation> flatLocations() const;

  // The entry after (before) the location's book and chapter in
  // flatLocations(), so moves cross book boundaries; none at the ends and
  // when the canon lacks that chapter. The verse is ignored and never given.
  std::optional<ReaderLocation> nextChapter(const ReaderLocation& location) const;
  std::optional<ReaderLocation> previousChapter(const ReaderLocation& location) const;
  // The first chapter of the book after (before) the location's book; none
  // at the ends and when the canon lacks the book.
  std::optional<ReaderLocation> nextBook(const ReaderLocation& location) const;
  std::optional<ReaderLocation> previousBook(const ReaderLocation& location) const;

  bool operator==(const ReadableCanon&) const = default;

 private:
  // Index of the first canon book with the uid, or books_.size().
  std::size_t bookIndex(std::int64_t bookUid) const;

  std::vector<ReadableCanonBook> books_;
  std::vector<ReadableCanonTestament> testaments_;
};

// For every book that has verses, its chapters ascending; books by uid.
std::map<std::int64_t, std::vector<std::int64_t>> presentBookChapterIndex(const OrmaxBible& edition);

// The books that have at least one verse.
std::set<std::int64_t> presentBookUids(const OrmaxBible& edition);

// The canon of an edition over its book table (BibleCatalog::bookTableFor)
// and testaments (BibleCatalog::testamentsForEdition): the table's books that
// have verses, in sort order (table order on ties); books the table does not
// list are left out. Testaments group the books by their testament id when
// at least one testament has a book.
ReadableCanon readableCanonFor(const OrmaxBible& edition, const std::vector<BibleBook>& bookTable,
                               const std::vector<BibleTestament>& testaments);

// The search engine's typed-reference reading of a passage: the keys of the
// verses of the edition that the text names, in the order typed. The reader
// builds it over the edition's effective book list and the separators of the
// reference profiles ordered for the edition's language.
using ReaderPassageResolver = std::function<std::vector<std::int64_t>(std::string_view passage)>;

// The location that a typed passage names ("John 3:16", "#John 3:16"): the
// text trimmed, one leading "#" dropped and trimmed again; none when that
// leaves nothing, when the canon is empty, when the resolver names no verse
// or when the edition lacks the first verse it names. Otherwise that verse's
// book, chapter and verse, clamped to the canon.
std::optional<ReaderLocation> parseReaderLocation(std::string_view text, const OrmaxBible& edition,
                                                  const ReadableCanon& canon,
                                                  const ReaderPassageResolver& resolveVerseKeys);

// The edition's verses of one chapter by ascending verse number; empty when
// the chapter has none. Pointers live as long as the edition.
std::vector<const Verse*> readerChapterVerses(const OrmaxBible& edition, std::int64_t bookUid,
                                              std::int64_t chapter);

}  // namespace lumenar
