/*
 * Checks how the book list of an edition is built from several tables, and the label and language
 * helpers that go with it. The first tests merge one pair of rows and look at the result field by
 * field. The next ones merge whole lists over the default table and follow who ends up owning an
 * abbreviation: the edition's own table first, then the shared one, then the default, while tables
 * of other editions add only what is left unclaimed. Many expected lists therefore depend on the
 * contents of the default table, and change with it.
 */
#include "core/bible_catalog/effective_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "core/bible_catalog/default_book_table.h"

namespace lumenar {
namespace {

using Texts = std::vector<std::string>;

// A sort order of 0 stands for uid * 10, the spacing that puts book 1 at 10 and book 2 at 20. A
// row whose sort order is really 0 has to be set by hand.
BibleBook row(std::int64_t uid, std::string name, Texts abbreviations = {}, std::int64_t sortOrder = 0) {
  BibleBook b;
  b.uid = uid;
  b.name = std::move(name);
  b.abbreviations = std::move(abbreviations);
  b.sortOrder = sortOrder ? sortOrder : uid * 10;
  return b;
}

// The reference points into the list passed in, so the list must be kept in a variable for as long
// as the book is used. A missing uid throws, which fails the test at once instead of reading past
// the end.
const BibleBook& byUid(const std::vector<BibleBook>& books, std::int64_t uid) {
  const auto it = std::find_if(books.begin(), books.end(), [uid](const BibleBook& b) { return b.uid == uid; });
  if (it == books.end()) throw std::runtime_error("no book " + std::to_string(uid));
  return *it;
}

// An absent list of other names counts as not having the name, so callers need not test the
// optional first.
bool hasOtherName(const BibleBook& b, const std::string& name) {
  return b.otherNames && std::count(b.otherNames->begin(), b.otherNames->end(), name) > 0;
}

// No two books of an effective list share an abbreviation key.
void expectOneOwnerPerAbbreviation(const std::vector<BibleBook>& books) {
  // Abbreviations are compared by key: spaces go, letters become lower case and full stops at the
  // end are dropped. "1 Jn." and "1JN" both become "1jn" and would count as the same abbreviation.
  std::unordered_set<std::string> seen;
  for (const auto& b : books) {
    for (std::string a : b.abbreviations) {
      a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
      std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
      while (!a.empty() && a.back() == '.') a.pop_back();
      EXPECT_TRUE(seen.insert(a).second) << a << " listed twice";
    }
  }
}

TEST(MergeBibleBookOverlayTest, SameEditionTableWinsTheName) {
  BibleBook base = row(1, "Genesis", {"Gen", ""});
  base.indexName = "Gen. index";
  base.bookProportion = 4.75;
  base.testament = "ot";
  // Set to a value other than 0 so that the check at the end shows the merge of two rows resetting
  // the count; ownership is settled only when whole lists are merged.
  base.ownAbbreviationCount = 1;
  BibleBook overlay = row(1, "Genèse", {"gen", "Gn"}, 999);
  overlay.indexName = "Genèse index";
  overlay.otherNames = Texts{"Bereshit"};
  overlay.title = "  Livre de la Genèse ";
  overlay.bookProportion = 1.0;
  overlay.verseCounts = std::vector<std::int64_t>{31, 25};
  overlay.testament = "at";

  const BibleBook m = mergeBibleBookOverlay(base, overlay, {.overlayWinsName = true});
  EXPECT_EQ(m.uid, 1);
  EXPECT_EQ(m.sortOrder, 10);  // the base's
  EXPECT_EQ(m.name, "Genèse");
  // The empty entry goes, and "gen" repeats "Gen" in another letter case.
  EXPECT_EQ(m.abbreviations, (Texts{"Gen", "Gn"}));
  // The order is part of the result: the overlay's own other names, the base name it replaced, the
  // base's index name, then the overlay's index name and its title. The title is trimmed here,
  // while the title field keeps its spaces.
  EXPECT_EQ(m.otherNames, (Texts{"Bereshit", "Genesis", "Gen. index", "Genèse index", "Livre de la Genèse"}));
  EXPECT_EQ(m.indexName, "Genèse index");
  EXPECT_EQ(m.title, "  Livre de la Genèse ");
  // Both rows have a proportion and the base's stays. The verse counts below come from the overlay
  // only because the base leaves them empty.
  EXPECT_EQ(m.bookProportion, 4.75);
  EXPECT_EQ(m.verseCounts, (std::vector<std::int64_t>{31, 25}));  // the base has none
  EXPECT_EQ(m.testament, "at");
  EXPECT_EQ(m.ownAbbreviationCount, 0);
}

TEST(MergeBibleBookOverlayTest, OtherEditionTableOnlyLabels) {
  BibleBook base = row(1, "Genesis", {"Gen"});
  base.title = "The First Book of Moses";
  BibleBook overlay = row(1, "Genèse", {"Gn"});
  overlay.indexName = "Gen";
  overlay.title = "Livre de la Genèse";

  // With labelsOnly the overlay's name and index name do not replace anything; they end up among
  // the other names, so the book can still be found by them.
  const BibleBook m = mergeBibleBookOverlay(base, overlay, {.labelsOnly = true});
  EXPECT_EQ(m.name, "Genesis");
  EXPECT_EQ(m.abbreviations, (Texts{"Gen", "Gn"}));
  EXPECT_FALSE(m.indexName.has_value());
  // A non-blank title of the other table wins whatever the flags.
  EXPECT_EQ(m.title, "Livre de la Genèse");
  EXPECT_EQ(m.otherNames, (Texts{"Genèse", "Gen", "Livre de la Genèse"}));
}

TEST(MergeBibleBookOverlayTest, BlankNamesAndTitlesKeepTheBase) {
  BibleBook base = row(19, "Psalm", {"Ps"});
  base.title = "PSALM ";  // the name again: not a further name
  BibleBook overlay = row(19, "   ", {});
  overlay.title = "  ";
  const BibleBook winsName = mergeBibleBookOverlay(base, overlay, {.overlayWinsName = true});
  EXPECT_EQ(winsName.name, "Psalm");
  EXPECT_EQ(winsName.title, "PSALM ");
  // The title "PSALM " equals the name once trimmed and compared without letter case, so it adds
  // no other name. The optional then stays empty rather than holding an empty list.
  EXPECT_FALSE(winsName.otherNames.has_value());  // nothing to add stays absent

  // Without flags the overlay's name is not even a label.
  const BibleBook plain = mergeBibleBookOverlay(row(2, "Exodus"), row(2, "Exode"));
  EXPECT_EQ(plain.name, "Exodus");
  EXPECT_FALSE(plain.otherNames.has_value());
}

TEST(MergeEffectiveBooksTest, NoTablesGiveTheDefaultTableWithOwnership) {
  const auto books = mergeEffectiveBooks({}, {}, {});
  const auto& defaults = defaultBookTable();
  ASSERT_EQ(books.size(), defaults.size());
  for (std::size_t i = 0; i < books.size(); ++i) {
    // With no tables given, the default table is the priority layer of each book, so all its
    // abbreviations count as the book's own.
    BibleBook expected = defaults[i];
    expected.ownAbbreviationCount = static_cast<std::int64_t>(expected.abbreviations.size());
    EXPECT_EQ(books[i], expected) << expected.name;
  }
}

TEST(MergeEffectiveBooksTest, OwnTableRenamesAndLeadsWithItsAbbreviations) {
  const std::vector<BibleBook> own{row(1, "Genèse", {"Gn"})};
  const auto books = mergeEffectiveBooks(own, {}, {});
  const BibleBook& genesis = byUid(books, 1);
  EXPECT_EQ(genesis.name, "Genèse");
  // The own table's "Gn" comes first and the default "Gen" follows. The count says how many
  // entries at the head of the list came from the priority layer, here 1.
  EXPECT_EQ(genesis.abbreviations, (Texts{"Gn", "Gen"}));
  EXPECT_EQ(genesis.ownAbbreviationCount, 1);
  EXPECT_TRUE(hasOtherName(genesis, "Genesis"));
}

TEST(MergeEffectiveBooksTest, OwnTableTakesAnAbbreviationFromAnotherBook) {
  // "Phil" belongs to book 50 in the default table. The own table's claim is stronger, so the
  // entry moves to book 57 and must vanish from book 50.
  const std::vector<BibleBook> own{row(57, "Philemon", {"Phil"})};
  const auto books = mergeEffectiveBooks(own, {}, {});
  EXPECT_EQ(byUid(books, 57).abbreviations, (Texts{"Phil", "Phile", "Phm"}));
  EXPECT_EQ(byUid(books, 57).ownAbbreviationCount, 1);
  EXPECT_EQ(byUid(books, 50).abbreviations, Texts{"Php"});
  // Book 50 is not in the own table, so the default table is its priority layer and the remaining
  // "Php" still counts as its own.
  EXPECT_EQ(byUid(books, 50).ownAbbreviationCount, 1);
  expectOneOwnerPerAbbreviation(books);

  // Losing every abbreviation leaves an empty list.
  const auto both = mergeEffectiveBooks(std::vector<BibleBook>{row(57, "Philemon", {"Phil", "Php"})}, {}, {});
  EXPECT_TRUE(byUid(both, 50).abbreviations.empty());
  EXPECT_EQ(byUid(both, 50).ownAbbreviationCount, 0);
  EXPECT_EQ(byUid(both, 57).abbreviations, (Texts{"Phil", "Php", "Phile", "Phm"}));
  EXPECT_EQ(byUid(both, 57).ownAbbreviationCount, 2);
}

TEST(MergeEffectiveBooksTest, BooksBeyondTheCanonClaimButDoNotJoin) {
  // Book 67 lies outside the 66 books of the list, but its row still takes "Jude" away. Book 65
  // had no other abbreviation and is left with none.
  const std::vector<BibleBook> own{row(67, "Laodiceans", {"Jude"})};
  const auto books = mergeEffectiveBooks(own, {}, {});
  ASSERT_EQ(books.size(), 66u);
  for (const auto& b : books) {
    EXPECT_NE(b.uid, 67);
    EXPECT_EQ(std::count(b.abbreviations.begin(), b.abbreviations.end(), "Jude"), 0) << b.name;
  }
  EXPECT_TRUE(byUid(books, 65).abbreviations.empty());
}

TEST(MergeEffectiveBooksTest, OtherEditionsOnlyLabel) {
  BibleBook genese = row(1, "Genèse", {"Gn"});
  genese.title = "Livre de la Genèse";
  const std::vector<BibleBook> french{genese};
  const std::vector<BookListView> others{french};
  const auto books = mergeEffectiveBooks({}, others, {});
  const BibleBook& genesis = byUid(books, 1);
  EXPECT_EQ(genesis.name, "Genesis");
  EXPECT_TRUE(hasOtherName(genesis, "Genèse"));
  // The title is the exception to labels only: the French one is taken over although the name
  // stays English.
  EXPECT_EQ(genesis.title, "Livre de la Genèse");
  // "Gn" came only from another edition: owned, but not from the priority layer.
  EXPECT_EQ(genesis.abbreviations, (Texts{"Gen", "Gn"}));
  EXPECT_EQ(genesis.ownAbbreviationCount, 1);
}

TEST(MergeEffectiveBooksTest, UnclaimedAbbreviationGoesToTheFirstBookInSortOrder) {
  // "Xo" and "xo." have the same key. Book 2 stands in the earlier list, but book 1 has sort order
  // 10 against 20 and gets it, so the order of the lists does not decide.
  const std::vector<BibleBook> a{row(2, "Exode", {"Xo"})};
  const std::vector<BibleBook> b{row(1, "Genèse", {"xo."})};
  const std::vector<BookListView> others{a, b};
  const auto books = mergeEffectiveBooks({}, others, {});
  EXPECT_EQ(byUid(books, 1).abbreviations, (Texts{"Gen", "xo."}));
  EXPECT_EQ(byUid(books, 2).abbreviations, Texts{"Ex"});
}

TEST(MergeEffectiveBooksTest, ClaimOrderOwnOverSharedOverDefault) {
  // Within the shared list the last book that claims a key wins.
  const std::vector<BibleBook> shared{row(44, "Actes", {"Lk", "Xx"}), row(45, "Romains", {"Xx"}),
                                      row(1, "Genèse", {"Gn"})};
  // The own table's "Gn" for book 2 beats the shared "Gn" for book 1. Book 40 has an own row with
  // an empty list, to separate taking the name from taking the abbreviations.
  const std::vector<BibleBook> own{row(2, "Exode", {"Gn"}), row(40, "Matthieu", {})};
  const auto books = mergeEffectiveBooks(own, {}, shared);
  // Luke keeps only its second default abbreviation.
  EXPECT_EQ(byUid(books, 42).abbreviations, Texts{"Lu"});
  EXPECT_EQ(byUid(books, 42).ownAbbreviationCount, 1);
  EXPECT_EQ(byUid(books, 44).abbreviations, (Texts{"Lk", "Acts"}));
  EXPECT_EQ(byUid(books, 44).ownAbbreviationCount, 1);
  // Books 44 and 45 both claim "Xx" in the shared list; book 45 comes later and keeps it. Book 44
  // keeps "Lk", taken from the default row of book 42.
  EXPECT_EQ(byUid(books, 45).abbreviations, (Texts{"Xx", "Rom"}));
  // Genesis's priority layer (shared: "Gn") lost its entry to the own table.
  EXPECT_EQ(byUid(books, 1).abbreviations, Texts{"Gen"});
  // "Gen" comes from the default table, below the shared layer that is this book's priority layer,
  // so it is listed but not counted.
  EXPECT_EQ(byUid(books, 1).ownAbbreviationCount, 0);
  EXPECT_EQ(byUid(books, 2).abbreviations, (Texts{"Gn", "Ex"}));
  // An own book without abbreviations falls back to the next layer.
  EXPECT_EQ(byUid(books, 40).name, "Matthieu");
  EXPECT_EQ(byUid(books, 40).abbreviations, Texts{"Mt"});
  EXPECT_EQ(byUid(books, 40).ownAbbreviationCount, 1);
  expectOneOwnerPerAbbreviation(books);
}

TEST(MergeEffectiveBooksTest, OneKeyPerSpelling) {
  // "1 Jn." and "1Jn" are the key of the default "1 Jn": the first of the
  // book's entries stays, written as its priority layer writes it.
  const std::vector<BibleBook> own{row(62, "1 Jean", {"1 Jn.", "1Jn", " 1 JN "})};
  const auto books = mergeEffectiveBooks(own, {}, {});
  EXPECT_EQ(byUid(books, 62).abbreviations, (Texts{"1 Jn.", "1Jo"}));
  // Three spellings of one key count once, and "1Jo" is a default entry behind them, so the count
  // is 1 and not 3 or 2.
  EXPECT_EQ(byUid(books, 62).ownAbbreviationCount, 1);
}

TEST(MergeEffectiveBooksTest, SortedBySortOrderAndLimitedToTheCanon) {
  // An own sort order does not move a book: the default row's stays.
  const std::vector<BibleBook> own{row(1, "Genèse", {}, 9999)};
  const auto books = mergeEffectiveBooks(own, {}, {});
  EXPECT_EQ(books.front().uid, 1);
  EXPECT_EQ(books.front().sortOrder, 10);
  EXPECT_TRUE(std::is_sorted(books.begin(), books.end(),
                             [](const BibleBook& a, const BibleBook& b) { return a.sortOrder < b.sortOrder; }));
}

TEST(ReaderBookLabelTest, TitleThenNameThenDefaultName) {
  struct Case {
    std::optional<std::string> title;
    std::string name;
    std::int64_t uid;
    std::string label;
  };
  // A title or name of only white space counts as missing. With both blank, uid 19 takes its
  // default name, while uid 70 has no default row and gets its own name back untrimmed.
  const Case cases[] = {
      {" Livre de la Genèse ", "Genèse", 1, "Livre de la Genèse"},
      {"  ", " Genèse ", 1, "Genèse"},
      {std::nullopt, "Genèse", 1, "Genèse"},
      {"  ", "", 19, "Psalm"},
      {std::nullopt, "  ", 70, "  "},
  };
  for (const auto& c : cases) {
    BibleBook b = row(c.uid, c.name);
    b.title = c.title;
    EXPECT_EQ(readerBookLabel(b), c.label) << c.name;
  }
}

TEST(BibleLanguagesMatchTest, Cases) {
  struct Case {
    std::string a;
    std::string b;
    bool match;
  };
  // Tags match when they are equal without letter case, or when one begins with the other followed
  // by a hyphen. So "fr" matches "fr-CA" but not "fra", an underscore does not separate, and two
  // regions of one language do not match. An empty tag matches only another empty one, so "" and
  // "-x" differ. The "É" case shows that folding goes beyond ASCII.
  const Case cases[] = {
      {"fr", "fr", true},     {"fr", "FR", true},      {"fr", "fr-CA", true}, {"fr", "fr-ca-x", true},
      {"fr-CA", "fr", true},  {"fr", "fra", false},    {"fr", "", false},     {"", "", true},
      {"", "-x", false},      {"fr-CA", "fr-BE", false}, {"ÉO", "éo-x", true}, {"pt", "pt_BR", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bibleLanguagesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
    // The answer must not depend on which tag is passed first, so each pair is tried both ways.
    EXPECT_EQ(bibleLanguagesMatch(c.b, c.a), c.match) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace lumenar
