/*
 * Builds the 66 built-in book records on first use and hands out the same unchanging list by
 * reference, by shared pointer or by uid. A book's uid and sort order come from its position among
 * the add calls, and its chapter shares are computed from its verse counts. Once the rows are in
 * place, a few of them are patched by index, so those indexes depend on the order of the calls.
 * The public functions go through one function-local static, so callers see the same rows.
 */
#include "core/bible_catalog/default_book_table.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

namespace lumenar {

namespace {

// Genesis keeps its published chapter shares, in hundredths of a percent.
// They weigh chapters by more than their verse count.
constexpr std::int64_t kGenesisChapterShares[] = {
    208, 157, 173, 162, 138, 150, 152, 152, 170, 140, 162, 139, 118, 164, 122, 108, 180,
    224, 283, 133, 201, 163, 140, 465, 193, 234, 320, 158, 218, 270, 375, 208, 133, 207,
    175, 233, 247, 210, 166, 155, 367, 254, 244, 220, 190, 206, 254, 169, 206, 184};

// Each chapter's share of its book by verses, in hundredths of a percent,
// rounded so that the book's shares add up to exactly 100.00: every chapter
// gets its rounded-down share, then the hundredths still missing go to the
// largest remainders (the earlier chapter first on a tie).
std::vector<double> chapterSharesByVerses(const std::vector<std::int64_t>& verseCounts) {
  // Shares stay integers in hundredths of a percent until the end, so the sum can be checked
  // exactly: 10000 stands for 100.00 percent.
  constexpr std::int64_t kWhole = 10000;
  // The counts must hold at least one chapter and add up to more than zero. A zero total would be
  // divided by below, and an empty list would leave all 10000 hundredths with no chapter to take
  // them.
  const std::int64_t total = std::accumulate(verseCounts.begin(), verseCounts.end(), std::int64_t{0});
  std::vector<std::int64_t> shares(verseCounts.size());
  std::vector<std::pair<std::int64_t, std::size_t>> remainders;
  remainders.reserve(verseCounts.size());
  std::int64_t given = 0;
  for (std::size_t i = 0; i < verseCounts.size(); ++i) {
    // Ruth has 22, 23, 18 and 22 verses, 85 in all. The rounded-down shares are 2588, 2705, 2117
    // and 2588, which add up to 9998, with remainders 20, 75, 55 and 20. The two missing
    // hundredths go to chapters 2 and 3, giving 25.88, 27.06, 21.18 and 25.88.
    shares[i] = verseCounts[i] * kWhole / total;
    given += shares[i];
    remainders.emplace_back(verseCounts[i] * kWhole % total, i);
  }
  // The sort must be stable, because chapter order settles ties. In Lamentations three hundredths
  // are missing: chapter 3 has the largest remainder and takes one, then chapters 1, 2, 4 and 5
  // tie and the first two of them get the rest.
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // The index stays inside the list: the remainders add up to the missing hundredths times the
  // total, and each is smaller than the total, so fewer hundredths are missing than there are
  // chapters.
  for (std::int64_t k = 0; k < kWhole - given; ++k) ++shares[remainders[static_cast<std::size_t>(k)].second];
  std::vector<double> out;
  out.reserve(shares.size());
  for (std::int64_t s : shares) out.push_back(static_cast<double>(s) / 100.0);
  return out;
}

// The psalms that open with a title.
std::vector<std::int64_t> psalmsWithTitles() {
  // Both ends of a range count, so {92, 92} is a single psalm. The ranges ascend without overlap,
  // which makes the result a sorted list of 116 chapter numbers with no duplicates.
  const std::pair<std::int64_t, std::int64_t> ranges[] = {{3, 9},     {11, 32},   {34, 42},   {44, 70},
                                                          {72, 90},   {92, 92},   {98, 98},   {100, 103},
                                                          {108, 110}, {120, 134}, {138, 145}};
  std::vector<std::int64_t> out;
  for (const auto& [first, last] : ranges)
    for (std::int64_t c = first; c <= last; ++c) out.push_back(c);
  return out;
}

// The order of the add calls is data. Moving or inserting a call would shift the uids and sort
// orders of the rows after it, break the lookup by uid, and make the index-based patches at the
// end hit the wrong books.
std::vector<BibleBook> buildDefaultBookTable() {
  std::vector<BibleBook> table;
  table.reserve(kDefaultBookCount);
  auto add = [&table](std::string name, std::vector<std::string> abbreviations, double bookProportion,
                      std::vector<std::int64_t> verseCounts) {
    BibleBook b;
    // The size is read before the row is appended, so the first book gets uid 1 and a row's index
    // is always its uid minus 1.
    b.uid = static_cast<std::int64_t>(table.size()) + 1;
    b.name = std::move(name);
    b.abbreviations = std::move(abbreviations);
    // Genesis gets 10, Malachi 390 and Revelation 660, so ascending sort order is the same as uid
    // order.
    b.sortOrder = b.uid * 10;
    b.bookProportion = bookProportion;
    // The shares must be computed before the next line moves the verse counts away.
    b.chapterProportions = chapterSharesByVerses(verseCounts);
    b.verseCounts = std::move(verseCounts);
    table.push_back(std::move(b));
  };

  // name, abbreviations, share of the Bible (percent), verses per chapter.
  add("Genesis", {"Gen"}, 4.75,
      {31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18,
       34, 24, 20, 67, 34, 35, 46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23,
       57, 38, 34, 34, 28, 34, 31, 22, 33, 26});
  add("Exodus", {"Ex"}, 4.09,
      {22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26,
       36, 31, 33, 18, 40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38});
  add("Leviticus", {"Lev"}, 3.07,
      {17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27,
       24, 33, 44, 23, 55, 46, 34});
  add("Numbers", {"Num"}, 4.24,
      {54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29,
       35, 41, 30, 25, 18, 65, 23, 31, 40, 16, 54, 42, 56, 29, 34, 13});
  add("Deuteronomy", {"Dt", "De"}, 3.54,
      {46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23, 22, 20, 22, 21, 20,
       23, 30, 25, 22, 19, 19, 26, 68, 29, 20, 30, 52, 29, 12});
  add("Joshua", {"Josh"}, 2.41,
      {18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9,
       45, 34, 16, 33});
  add("Judges", {"Judg", "Jg"}, 2.38,
      {36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48,
       25});
  add("Ruth", {"Ruth"}, 0.31,
      {22, 23, 18, 22});
  add("1 Samuel", {"1 Sam"}, 3.12,
      {28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42,
       15, 23, 29, 22, 44, 25, 12, 25, 11, 31, 13});
  add("2 Samuel", {"2 Sam"}, 2.57,
      {27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26,
       22, 51, 39, 25});
  add("1 Kings", {"1 Ki"}, 3.07,
      {53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43,
       29, 53});
  add("2 Kings", {"2 Ki"}, 2.92,
      {18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21,
       26, 20, 37, 20, 30});
  add("1 Chronicles", {"1 Chr"}, 2.68,
      {54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8,
       30, 19, 32, 31, 31, 32, 34, 21, 30});
  add("2 Chronicles", {"2 Chr"}, 3.36,
      {17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19, 34, 11, 37,
       20, 12, 21, 27, 28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 27, 23});
  add("Ezra", {"Ezra"}, 0.97,
      {11, 70, 13, 24, 17, 22, 28, 36, 15, 44});
  add("Nehemiah", {"Neh"}, 1.38,
      {11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31});
  add("Esther", {"Est"}, 0.73,
      {22, 23, 15, 17, 14, 14, 10, 17, 32, 3});
  add("Job", {"Job"}, 2.28,
      {22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29,
       34, 30, 17, 25, 6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24,
       34, 17});
  // The position in the list is the psalm number: the 176 is the 119th entry. A dropped or doubled
  // number would shift the counts of the psalms after it.
  add("Psalm", {"Ps"}, 5.53,
      {6, 12, 8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9,
       13, 31, 6, 10, 22, 12, 14, 9, 11, 12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17,
       13, 11, 5, 26, 17, 11, 9, 14, 20, 23, 19, 9, 6, 7, 23, 13, 11, 11, 17, 12,
       8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20, 28, 23, 10, 12, 20, 72, 13, 19,
       16, 8, 18, 12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11, 13, 12, 9, 9, 5,
       8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10, 10, 9, 8, 18, 19, 2, 29, 176, 7,
       8, 9, 4, 8, 5, 6, 5, 6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13,
       10, 7, 12, 15, 21, 10, 20, 14, 9, 6});
  add("Proverbs", {"Prov"}, 1.94,
      {33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30,
       31, 29, 35, 34, 28, 28, 27, 28, 27, 33, 31});
  add("Ecclesiastes", {"Eccl"}, 0.69,
      {18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14});
  add("Song of Songs", {"Song"}, 0.33,
      {17, 17, 11, 16, 16, 13, 13, 14});
  add("Isaiah", {"Isa"}, 4.69,
      {31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6,
       17, 25, 18, 23, 12, 21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31,
       29, 25, 28, 28, 25, 13, 15, 22, 26, 11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22,
       11, 12, 19, 12, 25, 24});
  add("Jeremiah", {"Jer"}, 5.4,
      {19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18,
       14, 30, 40, 10, 38, 24, 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16,
       18, 22, 13, 30, 5, 28, 7, 47, 39, 46, 64, 34});
  add("Lamentations", {"Lam"}, 0.44,
      {22, 22, 66, 22, 22});
  add("Ezekiel", {"Ezek"}, 4.97,
      {28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49,
       32, 31, 49, 27, 17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49,
       26, 20, 27, 31, 25, 24, 23, 35});
  add("Daniel", {"Dan"}, 1.49,
      {21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13});
  add("Hosea", {"Hos"}, 0.66,
      {11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9});
  add("Joel", {"Joel"}, 0.26,
      {20, 32, 21});
  add("Amos", {"Amos"}, 0.53,
      {15, 16, 15, 13, 27, 14, 17, 14, 15});
  // A book of one chapter needs no special case: 21 * 10000 / 21 is 10000 with no remainder, so
  // its only chapter gets 100.00.
  add("Obadiah", {"Obad"}, 0.09,
      {21});
  add("Jonah", {"Jon"}, 0.16,
      {17, 10, 10, 11});
  add("Micah", {"Mic"}, 0.39,
      {16, 13, 12, 13, 15, 16, 20});
  add("Nahum", {"Nah"}, 0.17,
      {15, 13, 19});
  add("Habakkuk", {"Hab"}, 0.19,
      {17, 20, 19});
  add("Zephaniah", {"Zeph"}, 0.21,
      {18, 15, 20});
  add("Haggai", {"Hag"}, 0.14,
      {15, 23});
  add("Zechariah", {"Zech"}, 0.8,
      {21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21});
  add("Malachi", {"Mal"}, 0.22,
      {14, 17, 18, 6});
  add("Matthew", {"Mt"}, 2.99,
      {25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34,
       46, 46, 39, 51, 46, 75, 66, 20});
  add("Mark", {"Mk", "Mr"}, 1.9,
      {45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20});
  add("Luke", {"Lk", "Lu"}, 3.24,
      {80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47,
       38, 71, 56, 53});
  add("John", {"Jn", "Joh"}, 2.35,
      {51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31,
       25});
  add("Acts", {"Acts"}, 3.12,
      {26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38,
       40, 30, 35, 27, 27, 32, 44, 31});
  add("Romans", {"Rom"}, 1.21,
      {32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27});
  add("1 Corinthians", {"1 Cor"}, 1.18,
      {31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24});
  add("2 Corinthians", {"2 Cor"}, 0.77,
      {24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14});
  add("Galatians", {"Gal"}, 0.39,
      {24, 21, 29, 31, 26, 18});
  add("Ephesians", {"Eph"}, 0.39,
      {23, 22, 21, 32, 33, 24});
  // Abbreviations should stay distinct across rows. When two rows claim the same one, the later
  // row wins it in the effective book list, so a "Phil" added to Philemon would be taken from
  // Philippians.
  add("Philippians", {"Phil", "Php"}, 0.28,
      {30, 30, 21, 23});
  add("Colossians", {"Col"}, 0.26,
      {29, 23, 25, 18});
  add("1 Thessalonians", {"1 Th"}, 0.23,
      {10, 20, 13, 18, 28});
  add("2 Thessalonians", {"2 Th"}, 0.13,
      {12, 17, 18});
  add("1 Timothy", {"1 Tim"}, 0.31,
      {20, 15, 16, 16, 25, 21});
  add("2 Timothy", {"2 Tim"}, 0.22,
      {18, 26, 17, 22});
  add("Titus", {"Tit"}, 0.12,
      {16, 15, 15});
  add("Philemon", {"Phile", "Phm"}, 0.06,
      {25});
  add("Hebrews", {"Heb"}, 0.9,
      {14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25});
  add("James", {"Jas"}, 0.29,
      {27, 26, 18, 17, 20});
  add("1 Peter", {"1 Pet"}, 0.32,
      {25, 25, 22, 19, 14});
  add("2 Peter", {"2 Pet"}, 0.21,
      {21, 22, 18});
  add("1 John", {"1 Jn", "1Jo"}, 0.31,
      {10, 29, 24, 21, 21});
  add("2 John", {"2 Jn", "2Jo"}, 0.04,
      {13});
  add("3 John", {"3 Jn", "3Jo"}, 0.04,
      {14});
  add("Jude", {"Jude"}, 0.08,
      {25});
  add("Revelation", {"Rev"}, 1.49,
      {20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15,
       27, 21});

  // Replaces the shares that add computed for Genesis, which is why this runs after the rows
  // exist. Chapter 24, for example, has 67 of 1533 verses, about 4.37 percent, but gets 4.65 here.
  std::vector<double>& genesis = *table[0].chapterProportions;
  // The loop runs over the chapter count, so the constant array must have an entry for each
  // chapter. Both have 50, and the array adds up to 10000, so the book still totals 100.00
  // percent.
  for (std::size_t i = 0; i < genesis.size(); ++i) genesis[i] = static_cast<double>(kGenesisChapterShares[i]) / 100.0;
  // Index 18 is uid 19, the row named "Psalm"; the plural is kept as its index name.
  table[18].indexName = "Psalms";
  table[18].introVerseChapters = psalmsWithTitles();
  // Index 21 is uid 22, "Song of Songs".
  table[21].otherNames = std::vector<std::string>{"Song of Solomon"};
  return table;
}

}  // namespace

const std::shared_ptr<const std::vector<BibleBook>>& defaultBookTableShared() {
  // A function-local static is initialized on the first call, and the language makes concurrent
  // first callers wait until the table is complete. Copying the returned pointer shares this list
  // instead of duplicating its rows.
  static const std::shared_ptr<const std::vector<BibleBook>> table =
      std::make_shared<const std::vector<BibleBook>>(buildDefaultBookTable());
  return table;
}

// The reference stays valid for callers that hold no shared pointer, because the static pointer
// keeps the list alive.
const std::vector<BibleBook>& defaultBookTable() { return *defaultBookTableShared(); }

// The range check comes before the cast, since uid 0 would otherwise wrap to a huge index. Uid 1
// gives row 0 and uid 66 gives row 65, while 0 and 67 give nullptr.
const BibleBook* defaultBookByUid(std::int64_t uid) {
  if (uid < 1 || uid > kDefaultBookCount) return nullptr;
  return &defaultBookTable()[static_cast<std::size_t>(uid - 1)];
}

}  // namespace lumenar
