#include "core/bible_catalog/book_table_stack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bible_catalog/default_book_table.h"

namespace lumenar {
namespace {

using Texts = std::vector<std::string>;

BibleBook row(std::int64_t uid, std::string name, Texts abbreviations = {}, std::int64_t sortOrder = 0) {
  BibleBook b;
  b.uid = uid;
  b.name = std::move(name);
  b.abbreviations = std::move(abbreviations);
  b.sortOrder = sortOrder ? sortOrder : uid * 10;
  return b;
}

BibleMeta edition(std::string id, std::string language, std::vector<BibleBook> books = {}) {
  BibleMeta m;
  m.id = std::move(id);
  m.language = std::move(language);
  m.books = std::move(books);
  return m;
}

std::vector<std::int64_t> uids(const std::vector<BibleBook>& books) {
  std::vector<std::int64_t> out;
  for (const auto& b : books) out.push_back(b.uid);
  return out;
}

const BibleBook& byUid(const std::vector<BibleBook>& books, std::int64_t uid) {
  const auto it = std::find_if(books.begin(), books.end(), [uid](const BibleBook& b) { return b.uid == uid; });
  if (it == books.end()) throw std::runtime_error("no book " + std::to_string(uid));
  return *it;
}

bool hasOtherName(const BibleBook& b, const std::string& name) {
  return b.otherNames && std::count(b.otherNames->begin(), b.otherNames->end(), name) > 0;
}

TEST(BibleBooksStackStemsTest, Cases) {
  struct Case {
    Texts stems;  // in sorted file-path order
    std::string key;
    std::string language;
    Texts stack;
  };
  const Case cases[] = {
      {{"en", "fr", "fr.abc"}, "fr.abc", "fr", {"fr", "fr.abc"}},
      // "-" sorts before ".": the narrower language table comes first and is the base.
      {{"fr-CA", "fr"}, "fr.abc", "fr", {"fr-CA"}},
      {{"fr-CA", "fr", "fr-CA.abc"}, "fr-CA.abc", "fr-CA", {"fr-CA", "fr-CA.abc"}},
      // No language: only prefixes of the key stack.
      {{"en", "fr"}, "en.kjv", "", {"en"}},
      {{"en", "fr"}, "kjv", "", {}},
      // Shorter specific stems first.
      {{"fr.abc.x", "fr.abc"}, "fr.abc.x", "fr", {"fr.abc", "fr.abc.x"}},
      // Both the base and specific: listed twice.
      {{"fr-CA"}, "fr-CA", "fr", {"fr-CA", "fr-CA"}},
      {{}, "fr.abc", "fr", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bibleBooksStackStems(c.stems, c.key, c.language), c.stack) << c.key << " / " << c.language;
  }
}

TEST(BibleBooksStackStemsTest, SpecificStem) {
  EXPECT_TRUE(isSpecificBibleBooksStem("fr.abc", "fr", "fr.abc"));
  EXPECT_FALSE(isSpecificBibleBooksStem("fr.abc", "fr", "fr"));      // not longer than the language
  EXPECT_FALSE(isSpecificBibleBooksStem("fr.abc", "fr", "fr.ab"));   // followed by "c"
  EXPECT_FALSE(isSpecificBibleBooksStem("fr.abc", "fr", "FR.abc"));  // case-sensitive
  EXPECT_TRUE(isSpecificBibleBooksStem("fr-CA-x", "fr", "fr-CA"));
  EXPECT_FALSE(isSpecificBibleBooksStem("fr", "", "fr.abc"));  // longer than the key
  // Only lengths are compared with the language.
  EXPECT_TRUE(isSpecificBibleBooksStem("de.abc", "fr", "de.abc"));
}

TEST(MergeStackedBibleBooksTest, LaterTablesRenameAndJoin) {
  const std::vector<BibleBook> fr{row(1, "Genèse", {"Gn"}), row(2, "Exode", {"Ex"})};
  const std::vector<BibleBook> abc{row(1, "La Genèse", {"Ge"}), row(70, "Hénoch", {}, 5)};
  const std::vector<BookListView> lists{fr, abc};
  const auto merged = mergeStackedBibleBooks(lists);
  EXPECT_EQ(uids(merged), (std::vector<std::int64_t>{70, 1, 2}));
  EXPECT_EQ(byUid(merged, 1).name, "La Genèse");
  EXPECT_EQ(byUid(merged, 1).abbreviations, (Texts{"Gn", "Ge"}));
  EXPECT_TRUE(hasOtherName(byUid(merged, 1), "Genèse"));
}

TEST(MergeSharedAndModuleBookTableTest, Cases) {
  const std::vector<BibleBook> shared{row(2, "Exode"), row(1, "Genèse")};
  const std::vector<BibleBook> own{row(70, "Hénoch", {}, 15), row(1, "Genesis", {"Gen"})};

  // No own books: the shared list as it is, unsorted.
  EXPECT_EQ(mergeSharedAndModuleBookTable(shared, {}), shared);
  // No shared books: the own books sorted.
  EXPECT_EQ(uids(mergeSharedAndModuleBookTable({}, own)), (std::vector<std::int64_t>{1, 70}));

  const auto merged = mergeSharedAndModuleBookTable(shared, own);
  EXPECT_EQ(uids(merged), (std::vector<std::int64_t>{1, 70, 2}));
  EXPECT_EQ(byUid(merged, 1).name, "Genesis");
  EXPECT_TRUE(hasOtherName(byUid(merged, 1), "Genèse"));
}

TEST(EditionBookTableTest, OwnAndSharedBooksOrTheWholeDefaultTable) {
  const BooksByStem booksByStem{{"fr", {row(1, "Genèse"), row(2, "Exode")}},
                                {"fr.abc", {row(1, "La Genèse")}}};

  // Stacked tables, then the edition's own books.
  const auto table = editionBookTable(edition("fr.abc", "fr", {row(3, "Lévitique")}), booksByStem);
  EXPECT_EQ(uids(table), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(table[0].name, "La Genèse");

  // A New Testament edition keeps its 27 books and gains no others.
  std::vector<BibleBook> nt;
  for (std::int64_t uid = 40; uid <= 66; ++uid) nt.push_back(row(uid, "Book " + std::to_string(uid)));
  EXPECT_EQ(editionBookTable(edition("nt", "en", nt), booksByStem).size(), 27u);

  // No own books and no matching table: the default table.
  EXPECT_EQ(editionBookTable(edition("kjv", "en"), booksByStem), defaultBookTable());
}

TEST(EditionEffectiveBooksTest, MergesTheEditionAndLabelsWithOtherEditions) {
  const BooksByStem booksByStem{{"de", {row(1, "1. Mose", {"1Mo"})}}, {"fr", {row(1, "Genèse", {"Gn"})}}};
  const BibleMeta french = edition("fr.abc", "fr", {row(2, "Exode", {"Exo"})});
  const BibleMeta german = edition("de.lut", "de", {row(3, "3. Mose", {"3Mo"})});
  const BibleMeta english = edition("kjv", "en");
  const std::vector<const BibleMeta*> catalog{&french, &german, &english};

  const auto books = editionEffectiveBooks(french, catalog, booksByStem);
  ASSERT_EQ(books.size(), 66u);
  // Its own stacked table and header books rename.
  EXPECT_EQ(byUid(books, 1).name, "Genèse");
  EXPECT_EQ(byUid(books, 1).abbreviations, (Texts{"Gn", "Gen", "1Mo"}));
  EXPECT_EQ(byUid(books, 1).ownAbbreviationCount, 1);
  EXPECT_EQ(byUid(books, 2).name, "Exode");
  // Another edition's header books and stacked table only label.
  EXPECT_EQ(byUid(books, 3).name, "Leviticus");
  EXPECT_TRUE(hasOtherName(byUid(books, 3), "3. Mose"));
  EXPECT_TRUE(hasOtherName(byUid(books, 1), "1. Mose"));

  // The only edition with neither header books nor tables: the default table
  // with every abbreviation owned.
  const std::vector<const BibleMeta*> alone{&english};
  const auto plain = editionEffectiveBooks(english, alone, {});
  ASSERT_EQ(plain.size(), 66u);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(plain[i].name, defaultBookTable()[i].name);
    EXPECT_EQ(plain[i].ownAbbreviationCount, static_cast<std::int64_t>(plain[i].abbreviations.size()));
  }
}

TEST(StackedTestamentsTest, MostSpecificStemWinsWhole) {
  const std::vector<BibleTestament> fr{{"ot", "Ancien Testament"}, {"nt", "Nouveau Testament"}};
  const std::vector<BibleTestament> abc{{"at", "Alliance"}};
  const TestamentsByStem both{{"fr", fr}, {"fr.abc", abc}};
  EXPECT_EQ(stackedTestamentsForEdition("fr.abc", "fr", both), abc);
  EXPECT_EQ(stackedTestamentsForEdition("fr.xyz", "fr", both), fr);
  EXPECT_EQ(stackedTestamentsForEdition("fr.abc", "fr", TestamentsByStem{{"fr", fr}, {"fr.abc", {}}}), fr);
  EXPECT_TRUE(stackedTestamentsForEdition("kjv", "en", both).empty());
}

}  // namespace
}  // namespace lumenar
