/*
 * Checks the built-in table of 66 books against fixed figures, first row by row and then through
 * totals that would expose an error spread over several rows. The helpers book and verses reach
 * rows by position, which holds only while the table is in uid order from 1 without gaps.
 * Percentages are turned into whole hundredths before they are compared or added, so sums can be
 * exact. The last test covers lookup by uid and the sharing of one table object.
 */
#include "core/bible_catalog/default_book_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace lumenar {
namespace {

// The 64-bit start value sets the type in which std::accumulate adds; a plain 0 would make it add
// in int.
std::int64_t sum(const std::vector<std::int64_t>& values) {
  return std::accumulate(values.begin(), values.end(), std::int64_t{0});
}

// A percentage with two decimals, in hundredths; fails the test otherwise.
std::int64_t hundredths(double percent) {
  // A decimal such as 2.08 has no exact binary form, so the product may miss 208 by a tiny amount.
  // Rounding removes that, and the narrow tolerance still catches a third decimal: 2.085 gives
  // 208.5, which is half a unit from any whole number.
  const double scaled = percent * 100.0;
  const double rounded = std::round(scaled);
  // Records the failure but goes on, so the caller still gets the rounded value.
  EXPECT_NEAR(scaled, rounded, 1e-6) << percent << " has more than two decimals";
  return static_cast<std::int64_t>(rounded);
}

// Uid 1 sits at index 0. With a uid of 0 or above 66, at() throws instead of reading outside the
// table; 0 becomes a huge index after the cast.
const BibleBook& book(std::int64_t uid) { return defaultBookTable().at(static_cast<std::size_t>(uid - 1)); }

// Chapters count from 1 as well. The row must have verse counts, since the optional is
// dereferenced without a check.
std::int64_t verses(std::int64_t uid, std::size_t chapter) { return book(uid).verseCounts->at(chapter - 1); }

struct ExpectedRow {
  std::int64_t uid;
  std::string name;
  std::vector<std::string> abbreviations;
  std::int64_t chapters;
  std::int64_t verses;
  // Share of the whole Bible in hundredths of a percent: 475 for Genesis means 4.75 percent.
  std::int64_t proportionHundredths;
};

TEST(DefaultBookTableTest, RowsMatchThePublishedTotals) {
  const ExpectedRow expected[] = {
      {1, "Genesis", {"Gen"}, 50, 1533, 475},
      {2, "Exodus", {"Ex"}, 40, 1213, 409},
      {3, "Leviticus", {"Lev"}, 27, 859, 307},
      {4, "Numbers", {"Num"}, 36, 1288, 424},
      {5, "Deuteronomy", {"Dt", "De"}, 34, 959, 354},
      {6, "Joshua", {"Josh"}, 24, 658, 241},
      {7, "Judges", {"Judg", "Jg"}, 21, 618, 238},
      {8, "Ruth", {"Ruth"}, 4, 85, 31},
      {9, "1 Samuel", {"1 Sam"}, 31, 810, 312},
      {10, "2 Samuel", {"2 Sam"}, 24, 695, 257},
      {11, "1 Kings", {"1 Ki"}, 22, 816, 307},
      {12, "2 Kings", {"2 Ki"}, 25, 719, 292},
      {13, "1 Chronicles", {"1 Chr"}, 29, 942, 268},
      {14, "2 Chronicles", {"2 Chr"}, 36, 822, 336},
      {15, "Ezra", {"Ezra"}, 10, 280, 97},
      {16, "Nehemiah", {"Neh"}, 13, 406, 138},
      {17, "Esther", {"Est"}, 10, 167, 73},
      {18, "Job", {"Job"}, 42, 1070, 228},
      {19, "Psalm", {"Ps"}, 150, 2461, 553},
      {20, "Proverbs", {"Prov"}, 31, 915, 194},
      {21, "Ecclesiastes", {"Eccl"}, 12, 222, 69},
      {22, "Song of Songs", {"Song"}, 8, 117, 33},
      {23, "Isaiah", {"Isa"}, 66, 1292, 469},
      {24, "Jeremiah", {"Jer"}, 52, 1364, 540},
      {25, "Lamentations", {"Lam"}, 5, 154, 44},
      {26, "Ezekiel", {"Ezek"}, 48, 1273, 497},
      {27, "Daniel", {"Dan"}, 12, 357, 149},
      {28, "Hosea", {"Hos"}, 14, 197, 66},
      {29, "Joel", {"Joel"}, 3, 73, 26},
      {30, "Amos", {"Amos"}, 9, 146, 53},
      {31, "Obadiah", {"Obad"}, 1, 21, 9},
      {32, "Jonah", {"Jon"}, 4, 48, 16},
      {33, "Micah", {"Mic"}, 7, 105, 39},
      {34, "Nahum", {"Nah"}, 3, 47, 17},
      {35, "Habakkuk", {"Hab"}, 3, 56, 19},
      {36, "Zephaniah", {"Zeph"}, 3, 53, 21},
      {37, "Haggai", {"Hag"}, 2, 38, 14},
      {38, "Zechariah", {"Zech"}, 14, 211, 80},
      {39, "Malachi", {"Mal"}, 4, 55, 22},
      {40, "Matthew", {"Mt"}, 28, 1071, 299},
      {41, "Mark", {"Mk", "Mr"}, 16, 678, 190},
      {42, "Luke", {"Lk", "Lu"}, 24, 1151, 324},
      {43, "John", {"Jn", "Joh"}, 21, 879, 235},
      {44, "Acts", {"Acts"}, 28, 1007, 312},
      {45, "Romans", {"Rom"}, 16, 433, 121},
      {46, "1 Corinthians", {"1 Cor"}, 16, 437, 118},
      {47, "2 Corinthians", {"2 Cor"}, 13, 257, 77},
      {48, "Galatians", {"Gal"}, 6, 149, 39},
      {49, "Ephesians", {"Eph"}, 6, 155, 39},
      {50, "Philippians", {"Phil", "Php"}, 4, 104, 28},
      {51, "Colossians", {"Col"}, 4, 95, 26},
      {52, "1 Thessalonians", {"1 Th"}, 5, 89, 23},
      {53, "2 Thessalonians", {"2 Th"}, 3, 47, 13},
      {54, "1 Timothy", {"1 Tim"}, 6, 113, 31},
      {55, "2 Timothy", {"2 Tim"}, 4, 83, 22},
      {56, "Titus", {"Tit"}, 3, 46, 12},
      {57, "Philemon", {"Phile", "Phm"}, 1, 25, 6},
      {58, "Hebrews", {"Heb"}, 13, 303, 90},
      {59, "James", {"Jas"}, 5, 108, 29},
      {60, "1 Peter", {"1 Pet"}, 5, 105, 32},
      {61, "2 Peter", {"2 Pet"}, 3, 61, 21},
      {62, "1 John", {"1 Jn", "1Jo"}, 5, 105, 31},
      {63, "2 John", {"2 Jn", "2Jo"}, 1, 13, 4},
      {64, "3 John", {"3 Jn", "3Jo"}, 1, 14, 4},
      {65, "Jude", {"Jude"}, 1, 25, 8},
      {66, "Revelation", {"Rev"}, 22, 404, 149},
  };
  const auto& table = defaultBookTable();
  // Stops the test on a wrong size, before book() can throw for a uid that isn't there.
  ASSERT_EQ(table.size(), 66u);
  for (const auto& row : expected) {
    SCOPED_TRACE(row.name);
    const BibleBook& b = book(row.uid);
    // The row was fetched by position, so this is what proves that position and uid agree.
    EXPECT_EQ(b.uid, row.uid);
    EXPECT_EQ(b.name, row.name);
    EXPECT_EQ(b.abbreviations, row.abbreviations);
    // Steps of ten leave room to sort further books between two standard ones without renumbering.
    EXPECT_EQ(b.sortOrder, row.uid * 10);
    EXPECT_EQ(b.chapterCount(), row.chapters);
    // Must be fatal, because the next check dereferences the optional.
    ASSERT_TRUE(b.verseCounts.has_value());
    EXPECT_EQ(sum(*b.verseCounts), row.verses);
    ASSERT_TRUE(b.bookProportion.has_value());
    EXPECT_EQ(hundredths(*b.bookProportion), row.proportionHundredths);
    EXPECT_FALSE(b.title.has_value());
    EXPECT_FALSE(b.testament.has_value());
    // The table marks none of its abbreviations as an edition's own, even where it lists some.
    EXPECT_EQ(b.ownAbbreviationCount, 0);
  }
}

// Splits the sums at kLastOldTestamentUid, which itself still counts as Old Testament. The verse
// totals 23145 and 7957 make 31102, and the shares 7717 and 2283 make 10000, exactly 100 percent,
// so a changed share has to be balanced by another.
TEST(DefaultBookTableTest, CanonTotals) {
  std::int64_t chapters = 0, ot = 0, nt = 0, otShare = 0, ntShare = 0;
  for (const auto& b : defaultBookTable()) {
    chapters += b.chapterCount();
    (b.uid <= kLastOldTestamentUid ? ot : nt) += sum(*b.verseCounts);
    (b.uid <= kLastOldTestamentUid ? otShare : ntShare) += hundredths(*b.bookProportion);
  }
  EXPECT_EQ(chapters, 1189);
  EXPECT_EQ(ot + nt, 31102);
  EXPECT_EQ(ot, 23145);
  EXPECT_EQ(nt, 7957);
  EXPECT_EQ(otShare, 7717);
  EXPECT_EQ(ntShare, 2283);
}

// Several of these are places where Bibles number differently. In the Hebrew division Malachi has
// 3 chapters and Joel 4, so the counts 4 and 3 pin down the scheme this table follows.
TEST(DefaultBookTableTest, WellKnownChapters) {
  EXPECT_EQ(verses(1, 1), 31);     // Genesis 1
  EXPECT_EQ(verses(19, 117), 2);   // Psalm 117
  EXPECT_EQ(verses(19, 119), 176); // Psalm 119
  EXPECT_EQ(verses(43, 3), 36);    // John 3
  EXPECT_EQ(verses(45, 16), 27);   // Romans 16
  EXPECT_EQ(verses(64, 1), 14);    // 3 John
  EXPECT_EQ(verses(66, 12), 17);   // Revelation 12
  EXPECT_EQ(book(39).chapterCount(), 4);  // Malachi
  EXPECT_EQ(book(29).chapterCount(), 3);  // Joel
  EXPECT_EQ(book(19).chapterCount(), 150);
}

// Within one book the chapter shares must add up to 100 percent exactly, which is 10000
// hundredths. Rounding each chapter on its own would not ensure that, so after changing one share
// another chapter has to take up the difference.
TEST(DefaultBookTableTest, ChapterProportionsAddUpPerBook) {
  for (const auto& b : defaultBookTable()) {
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(b.chapterProportions.has_value());
    ASSERT_EQ(static_cast<std::int64_t>(b.chapterProportions->size()), b.chapterCount());
    std::int64_t total = 0;
    for (double p : *b.chapterProportions) {
      const std::int64_t h = hundredths(p);
      // No chapter may round down to nothing. Psalm 117, with 2 of 2461 verses, still has 0.08.
      EXPECT_GT(h, 0);
      total += h;
    }
    EXPECT_EQ(total, 10000);
    if (b.chapterCount() == 1) {
      EXPECT_EQ(b.chapterProportions->front(), 100.0);
    }
  }
  // Genesis keeps its published shares, which are not its verse shares.
  const auto& genesis = *book(1).chapterProportions;
  // Genesis 1 has 31 of 1533 verses, about 2.02 percent, yet its share is 2.08. Index 23 is
  // chapter 24.
  EXPECT_EQ(genesis.front(), 2.08);
  EXPECT_EQ(genesis[23], 4.65);
  EXPECT_EQ(genesis.back(), 1.84);
  // The others follow their verses: Psalm 119 is the largest psalm by far.
  const auto& psalms = *book(19).chapterProportions;
  // 176 of 2461 verses is 7.15 percent; the index is one less than the psalm number.
  EXPECT_EQ(psalms[118], 7.15);
  EXPECT_EQ(psalms[116], 0.08);
}

TEST(DefaultBookTableTest, SingularFields) {
  for (const auto& b : defaultBookTable()) {
    SCOPED_TRACE(b.name);
    // Comparing two booleans checks both directions: the field is set for uid 19 and absent for
    // every other book.
    EXPECT_EQ(b.indexName.has_value(), b.uid == 19);
    EXPECT_EQ(b.otherNames.has_value(), b.uid == 22);
    EXPECT_EQ(b.introVerseChapters.has_value(), b.uid == 19);
  }
  EXPECT_EQ(book(19).indexName, "Psalms");
  EXPECT_EQ(book(22).otherNames, std::vector<std::string>{"Song of Solomon"});
  const auto& titled = *book(19).introVerseChapters;
  // 116 of the 150 psalms are listed, which leaves 34 out; the loops below sample both groups.
  ASSERT_EQ(titled.size(), 116u);
  EXPECT_EQ(titled.front(), 3);
  EXPECT_EQ(titled.back(), 145);
  for (std::int64_t untitled : {1, 2, 10, 33, 43, 71, 91, 93, 99, 104, 111, 119, 135, 146}) {
    EXPECT_EQ(std::count(titled.begin(), titled.end(), untitled), 0) << untitled;
  }
  for (std::int64_t psalm : {92, 98, 100, 103, 108, 110, 120, 134, 138}) {
    // A count of exactly 1 also rules out duplicates in the list.
    EXPECT_EQ(std::count(titled.begin(), titled.end(), psalm), 1) << psalm;
  }
}

// Compares addresses, not contents: the lookup returns a pointer into the table itself, and the
// shared pointer refers to that same object, so no copy is made. The uids just outside the range,
// 0 and 67, give a null pointer, which callers must check before use.
TEST(DefaultBookTableTest, LookUpAndSharing) {
  EXPECT_EQ(defaultBookByUid(1), &defaultBookTable().front());
  EXPECT_EQ(defaultBookByUid(66)->name, "Revelation");
  EXPECT_EQ(defaultBookByUid(0), nullptr);
  EXPECT_EQ(defaultBookByUid(67), nullptr);
  EXPECT_EQ(defaultBookTableShared().get(), &defaultBookTable());
}

}  // namespace
}  // namespace lumenar
