/*
 * Checks which books and chapters of an edition can be opened and how a reader moves between them.
 * Small editions are built from a few verse lines; readableCanonFor keeps the books that are both
 * in the edition and in a book table, and the resulting canon answers questions about labels,
 * steps and nearest locations. Typed references pass through a resolver, a lookup in the edition
 * and then the canon's clamp. Since the verse takes part in comparing locations, an expected
 * location without one also states that the verse was dropped.
 */
#include "core/reader/readable_canon.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/verse_key.h"

namespace lumenar {
namespace {

using Chapters = std::vector<std::int64_t>;
constexpr auto kNoVerse = std::nullopt;

// Puts fixed front matter before the body, so a test supplies nothing but verse lines. An empty
// body gives an edition without verses.
OrmaxBible editionOf(const std::string& body) {
  return OrmaxBible::fromReader(OrmaxReader::parse("---\normax:\n  type: bible\nbible:\n  abbr: T\n---\n" + body));
}

// One verse in each (book, chapter).
OrmaxBible editionWithChapters(const std::vector<std::pair<int, int>>& chapters) {
  std::string body;
  // The same pair given twice writes the same reference twice, which the test of present chapters
  // uses to check for duplicates.
  for (const auto& [book, chapter] : chapters) body += verseReferenceText(book, chapter, 1) + " Text.\n";
  return editionOf(body);
}

// Leaving out the testament gives no id at all, which differs in type from the empty id "" that
// one of the grouping tests passes.
BibleBook book(std::int64_t uid, std::string name, std::int64_t sortOrder, std::optional<std::string> testament = {}) {
  BibleBook b;
  b.uid = uid;
  b.name = std::move(name);
  b.sortOrder = sortOrder;
  b.testament = std::move(testament);
  return b;
}

// Without a third argument the location names a whole chapter.
ReaderLocation at(std::int64_t bookUid, std::int64_t chapter, std::optional<std::int64_t> verse = kNoVerse) {
  return ReaderLocation{bookUid, chapter, verse};
}

std::vector<std::int64_t> uidsOf(const ReadableCanon& canon) {
  std::vector<std::int64_t> out;
  for (const auto& b : canon.books()) out.push_back(b.book.uid);
  return out;
}

std::vector<std::int64_t> uidsOf(const ReadableCanonTestament& testament) {
  std::vector<std::int64_t> out;
  for (const auto& b : testament.books) out.push_back(b.book.uid);
  return out;
}

TEST(ReaderLocationTest, EqualityCopyAndLabel) {
  EXPECT_EQ(at(1, 2, 3), at(1, 2, 3));
  EXPECT_NE(at(1, 2, 3), at(1, 2));
  EXPECT_NE(at(1, 2, 3), at(1, 2, 4));
  // Calling copyWith without arguments does not give an equal copy: the verse is cleared unless it
  // is passed again.
  EXPECT_EQ(at(1, 2, 3).copyWith(), at(1, 2));
  EXPECT_EQ(std::hash<ReaderLocation>{}(at(1, 2, 3)), std::hash<ReaderLocation>{}(at(1, 2, 3)));
  // Three insertions, two entries: locations that differ in the verse alone are separate keys, and
  // the repeated one is merged.
  const std::unordered_set<ReaderLocation> set{at(1, 2, 3), at(1, 2), at(1, 2, 3)};
  EXPECT_EQ(set.size(), 2u);
  // The label is the given name and the chapter; the verse is left out. Nothing is checked, so an
  // empty name or a negative chapter is written as it is.
  EXPECT_EQ(formatReaderLocationLabel(at(43, 3, 16), "Jean"), "Jean 3");
  EXPECT_EQ(formatReaderLocationLabel(at(1, -2), ""), " -2");
}

TEST(ReadableCanonTest, PresentChaptersAndBooks) {
  // Chapters are listed out of order and 1:2 appears twice, yet the index must hold each chapter
  // once and in ascending order.
  const OrmaxBible edition = editionWithChapters({{2, 3}, {1, 2}, {1, 1}, {2, 1}, {1, 2}});
  const auto index = presentBookChapterIndex(edition);
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at(1), (Chapters{1, 2}));
  EXPECT_EQ(index.at(2), (Chapters{1, 3}));
  EXPECT_EQ(presentBookUids(edition), (std::set<std::int64_t>{1, 2}));
  EXPECT_TRUE(presentBookChapterIndex(editionOf("")).empty());
}

TEST(ReadableCanonTest, BooksComeFromTheTableInSortOrder) {
  // Books 1 to 66 present, a table of the 27 New Testament books only.
  std::vector<std::pair<int, int>> all;
  for (int uid = 1; uid <= 66; ++uid) all.emplace_back(uid, 1);
  const OrmaxBible full = editionWithChapters(all);
  // Skips the first 39 entries of the default table, which leaves 66 - 39 = 27 books. This relies
  // on the table's own order.
  const std::vector<BibleBook> nt(defaultBookTable().begin() + 39, defaultBookTable().end());
  const ReadableCanon canon = readableCanonFor(full, nt, {});
  EXPECT_EQ(canon.books().size(), 27u);
  EXPECT_EQ(canon.books().front().book.name, "Matthew");

  // Sort order, not table order; table books without verses and edition
  // books outside the table are left out.
  const OrmaxBible some = editionWithChapters({{1, 1}, {2, 1}, {3, 1}, {70, 1}});
  // Sort orders 5, 10 and 20 put the uids in the order 3, 2, 1. Book 4 has the lowest sort order
  // and would come first, but the edition has no verse of it.
  const ReadableCanon sorted =
      readableCanonFor(some, {book(3, "C", 5), book(1, "A", 20), book(2, "B", 10), book(4, "D", 1)}, {});
  EXPECT_EQ(uidsOf(sorted), (std::vector<std::int64_t>{3, 2, 1}));

  // Books need both sides, so an empty table or an edition without verses gives the empty canon.
  EXPECT_TRUE(readableCanonFor(some, {}, {}).isEmpty());
  EXPECT_TRUE(readableCanonFor(editionOf(""), defaultBookTable(), {}).isEmpty());
  EXPECT_EQ(readableCanonFor(editionOf(""), defaultBookTable(), {}), ReadableCanon::empty());
}

TEST(ReadableCanonTest, TestamentsGroupBooksThatCarryTheirId) {
  const OrmaxBible edition = editionWithChapters({{1, 1}, {2, 1}, {40, 1}, {41, 1}});
  const std::vector<BibleTestament> testaments = {{"nt", "New"}, {"ap", "Apocrypha"}, {"ot", "Old"}};

  // The testaments are listed with nt before ot while the books sort the other way round, so the
  // two orders can be told apart.
  const ReadableCanon grouped = readableCanonFor(
      edition, {book(1, "Gen", 1, "ot"), book(2, "Exo", 2, ""), book(40, "Mat", 40, "nt"), book(41, "Mar", 41, "nt")},
      testaments);
  ASSERT_EQ(grouped.testaments().size(), 2u);  // list order; "ap" has no book
  EXPECT_EQ(grouped.testaments()[0].testament.id, "nt");
  EXPECT_EQ(uidsOf(grouped.testaments()[0]), (std::vector<std::int64_t>{40, 41}));
  EXPECT_EQ(grouped.testaments()[1].testament.id, "ot");
  EXPECT_EQ(uidsOf(grouped.testaments()[1]), std::vector<std::int64_t>{1});  // Exodus has an empty id
  EXPECT_EQ(grouped.books().size(), 4u);  // ungrouped books stay in the canon

  // Testaments defined but no book carries an id: no testaments.
  const ReadableCanon flat = readableCanonFor(edition, {book(1, "Gen", 1), book(40, "Mat", 40)}, testaments);
  EXPECT_TRUE(flat.testaments().empty());
  EXPECT_EQ(flat.books().size(), 2u);
}

class CanonMovesTest : public ::testing::Test {
 protected:
  // Genesis 1-3, Exodus 1-2 and 12, John 3: over the default table.
  const OrmaxBible edition_ = editionWithChapters({{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 12}, {43, 3}});
  // Built from edition_, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  const ReadableCanon canon_ = readableCanonFor(edition_, defaultBookTable(), {});
};

TEST_F(CanonMovesTest, LabelsAndLookups) {
  EXPECT_EQ(canon_.labelFor(at(43, 3, 16)), "John 3");
  // A book the canon does not hold has no name to show, so its uid stands in for it.
  EXPECT_EQ(canon_.labelFor(at(99, 1)), "99 1");
  EXPECT_EQ(canon_.labelFor(at(5, 2)), "5 2");  // Deuteronomy is in the table but has no verse
  // Stops the test if the entry is missing, since the next line goes through the pointer. For
  // books outside the canon both lookups return null, as checked below.
  ASSERT_NE(canon_.bookEntry(2), nullptr);
  EXPECT_EQ(canon_.bookEntry(2)->chapters, (Chapters{1, 2, 12}));
  EXPECT_EQ(canon_.bookMeta(43)->name, "John");
  EXPECT_EQ(canon_.bookEntry(40), nullptr);
  EXPECT_EQ(canon_.bookMeta(40), nullptr);

  // The book's name, not its title.
  BibleBook titled = book(43, "John", 1);
  titled.title = "The Gospel according to John";
  EXPECT_EQ(readableCanonFor(edition_, {titled}, {}).labelFor(at(43, 3)), "John 3");
}

TEST_F(CanonMovesTest, DefaultAndFlatLocations) {
  EXPECT_EQ(canon_.defaultLocation(), at(1, 1));
  // An empty canon still gives a location, chapter 1 of book 1, so callers get a value even when
  // there is nothing to open.
  EXPECT_EQ(ReadableCanon::empty().defaultLocation(), at(1, 1));
  // The default is the first chapter that is present, here John 3, and not chapter 1 of the first
  // book.
  EXPECT_EQ(readableCanonFor(edition_, {book(43, "John", 1)}, {}).defaultLocation(), at(43, 3));
  // Books in canon order, and within each book its present chapters; the jump from 2 to 12 in
  // Exodus shows that gaps are not filled.
  EXPECT_EQ(canon_.flatLocations(),
            (std::vector<ReaderLocation>{at(1, 1), at(1, 2), at(1, 3), at(2, 1), at(2, 2), at(2, 12), at(43, 3)}));
  EXPECT_TRUE(ReadableCanon::empty().flatLocations().empty());
}

TEST_F(CanonMovesTest, ChapterAndBookSteps) {
  struct Case {
    ReaderLocation from;
    std::optional<ReaderLocation> next, previous, nextBook, previousBook;
  };
  // Chapter steps need the exact chapter to be present, while book steps need just the book: from
  // the missing Exodus 5 there is no next chapter, yet both book steps work. Steps lead to a
  // location without a verse, even when the start had one.
  const Case cases[] = {
      {at(1, 1, 5), at(1, 2), std::nullopt, at(2, 1), std::nullopt},
      {at(1, 3), at(2, 1), at(1, 2), at(2, 1), std::nullopt},  // across the book boundary
      {at(2, 1), at(2, 2), at(1, 3), at(43, 3), at(1, 1)},
      {at(2, 12, 4), at(43, 3), at(2, 2), at(43, 3), at(1, 1)},  // previous book: its first chapter
      {at(43, 3), std::nullopt, at(2, 12), std::nullopt, at(2, 1)},
      {at(2, 5), std::nullopt, std::nullopt, at(43, 3), at(1, 1)},  // chapter not in the canon
      {at(40, 1), std::nullopt, std::nullopt, std::nullopt, std::nullopt},  // book not in the canon
  };
  for (const auto& c : cases) {
    const std::string label = canon_.labelFor(c.from);
    EXPECT_EQ(canon_.nextChapter(c.from), c.next) << label;
    EXPECT_EQ(canon_.previousChapter(c.from), c.previous) << label;
    EXPECT_EQ(canon_.nextBook(c.from), c.nextBook) << label;
    EXPECT_EQ(canon_.previousBook(c.from), c.previousBook) << label;
  }
  EXPECT_EQ(ReadableCanon::empty().nextChapter(at(1, 1)), std::nullopt);
}

TEST(ReadableCanonTest, ClampLocation) {
  std::vector<std::pair<int, int>> nt;
  for (int uid = 40; uid <= 66; ++uid) nt.emplace_back(uid, 1);
  const ReadableCanon ntCanon = readableCanonFor(editionWithChapters(nt), defaultBookTable(), {});
  const ReadableCanon oneAndThree =
      readableCanonFor(editionWithChapters({{1, 1}, {1, 2}, {3, 4}}), defaultBookTable(), {});
  const ReadableCanon gaps =
      readableCanonFor(editionWithChapters({{1, 1}, {1, 2}, {1, 4}, {1, 5}}), defaultBookTable(), {});
  struct Case {
    // Held by address so that the shared empty canon fits in the table next to the local ones; the
    // canons are declared before the table and outlive it.
    const ReadableCanon* canon;
    ReaderLocation in, out;
  };
  // A missing book moves to the nearest present one and there to its first chapter: book 2,
  // chapter 5 goes to chapter 1 of book 1, although chapter 2 is closer to 5. Within a present
  // book the nearest chapter is taken. The verse is kept in both cases but lost in an empty canon.
  // The extreme values need a distance that does not overflow when a uid or chapter is subtracted.
  const Case cases[] = {
      {&ntCanon, at(1, 3, 2), at(40, 1, 2)},
      {&ntCanon, at(67, 1), at(66, 1)},
      {&ntCanon, at(45, 1, 7), at(45, 1, 7)},  // present: unchanged, verse kept
      {&oneAndThree, at(2, 5), at(1, 1)},  // tie between books 1 and 3: the earlier
      {&oneAndThree, at(3, 9, 1), at(3, 4, 1)},
      {&gaps, at(1, 3, 8), at(1, 2, 8)},  // tie between chapters 2 and 4: the lower
      {&gaps, at(1, 99), at(1, 5)},
      {&gaps, at(1, -5), at(1, 1)},
      {&gaps, at(INT64_MIN, INT64_MAX), at(1, 1)},
      {&ReadableCanon::empty(), at(43, 3, 16), at(1, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.canon->clampLocation(c.in), c.out) << c.in.bookUid << " " << c.in.chapter;
  }
}

TEST(ReadableCanonTest, ParseReaderLocation) {
  const OrmaxBible edition = editionOf("43:3:16 For God so loved.\n43:3:17 For God sent.\n");
  const ReadableCanon canon = readableCanonFor(edition, defaultBookTable(), {});
  std::vector<std::string> asked;
  // Stands in for the typed-reference resolver: "John 3:16" names 43:3:16,
  // "Gen 1" names a verse the edition lacks, "Psalm 23" nothing at all.
  const ReaderPassageResolver resolver = [&asked](std::string_view passage) -> std::vector<std::int64_t> {
    // Notes each text the resolver receives, so the tests below can check both what was passed and
    // that it was not called at all.
    asked.emplace_back(passage);
    // Returns two keys on purpose: the location has to come from the first, verse 16.
    if (passage == "John 3:16") return {verseKeyOf(43, 3, 16), verseKeyOf(43, 3, 17)};
    if (passage == "John 3:17") return {verseKeyOf(43, 3, 17)};
    if (passage == "Gen 1") return {verseKeyOf(1, 1, 1)};
    return {};
  };

  EXPECT_EQ(parseReaderLocation("John 3:16", edition, canon, resolver), at(43, 3, 16));
  // Blanks and a leading # are removed before the resolver sees the text, as the recorded list
  // below confirms.
  EXPECT_EQ(parseReaderLocation("  # John 3:17 ", edition, canon, resolver), at(43, 3, 17));
  // The resolver finds a verse here, but the edition has no such verse, so the result is empty and
  // not clamped to something near.
  EXPECT_EQ(parseReaderLocation("Gen 1", edition, canon, resolver), std::nullopt);
  EXPECT_EQ(parseReaderLocation("Psalm 23", edition, canon, resolver), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"John 3:16", "John 3:17", "Gen 1", "Psalm 23"}));

  asked.clear();
  EXPECT_EQ(parseReaderLocation("   #  ", edition, canon, resolver), std::nullopt);
  EXPECT_EQ(parseReaderLocation("", edition, canon, resolver), std::nullopt);
  EXPECT_EQ(parseReaderLocation("John 3:16", edition, ReadableCanon::empty(), resolver), std::nullopt);
  // Blank input and an empty canon are turned away before the resolver is asked.
  EXPECT_TRUE(asked.empty());

  // A verse outside the canon's books is clamped to the nearest one.
  const OrmaxBible withActs = editionOf("43:3:16 x\n44:1:1 y\n");
  const ReadableCanon johnless = readableCanonFor(withActs, {book(44, "Acts", 44)}, {});
  // The verse exists in the edition, so the clamp applies: book 43 goes to book 44, chapter 1. The
  // number 16 is kept although that chapter has a single verse, so callers cannot rely on the
  // verse being present.
  EXPECT_EQ(parseReaderLocation("John 3:16", withActs, johnless, resolver), at(44, 1, 16));
}

TEST(ReadableCanonTest, ChapterVersesInVerseOrder) {
  // The lines are shuffled and mixed with one from chapter 2, so the result must be both filtered
  // by chapter and put in verse order.
  const OrmaxBible edition = editionOf("1:1:3 c\n1:2:1 other\n1:1:1 a\n1:1:2 b\n");
  const auto verses = readerChapterVerses(edition, 1, 1);
  ASSERT_EQ(verses.size(), 3u);
  EXPECT_EQ(verses[0]->text, u"a");
  EXPECT_EQ(verses[2]->text, u"c");
  // A missing chapter and a missing book both give an empty list.
  EXPECT_TRUE(readerChapterVerses(edition, 1, 3).empty());
  EXPECT_TRUE(readerChapterVerses(edition, 2, 1).empty());
}

}  // namespace
}  // namespace lumenar
