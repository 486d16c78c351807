/*
 * Builds book records from two forms of row: Bible documents use capitalised keys and
 * comma-separated text, while book tables use lower-case keys and real lists. Both forms are
 * strict about the kind of each value and report a mismatch as an OrmaxValueTypeError with the key
 * in its message. Testaments are read under the same strictness, except that none of their keys is
 * required.
 */
#include "core/bible_catalog/bible_book.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

// Takes a callable so that the read happens inside the try block. Only the value type error is
// caught; anything else fails the test.
template <typename F>
std::string typeErrorOf(F&& f) {
  try {
    f();
  } catch (const OrmaxValueTypeError& e) {
    return e.what();
  }
  // Makes a row that was accepted by mistake differ from any expected message.
  return "(no error)";
}

TEST(BibleBookTest, ReadsABibleDocumentRow) {
  // The abbreviations text has stray commas and spaces on purpose. Its pieces are trimmed and the
  // empty ones dropped, so " Gn , ,Gen,, " leaves just "Gn" and "Gen".
  const PlainMap row{{"UID", 1},
                     {"Name", "  Genèse "},
                     {"Abbreviations", " Gn , ,Gen,, "},
                     {"SortOrder", 10},
                     {"IndexName", "Genèse"},
                     {"OtherNames", "Bereshit, Première"},
                     {"Title", " Livre de la Genèse"},
                     {"BookProportion", 4.75},
                     {"VerseCounts", PlainList{31, 25}},
                     {"ChapterProportions", PlainList{55.36, 44.64}}};
  const BibleBook b = BibleBook::fromBibleMap(row);
  EXPECT_EQ(b.uid, 1);
  EXPECT_EQ(b.name, "Genèse");
  EXPECT_EQ(b.abbreviations, (std::vector<std::string>{"Gn", "Gen"}));
  EXPECT_EQ(b.sortOrder, 10);
  EXPECT_EQ(b.indexName, "Genèse");
  EXPECT_EQ(b.otherNames, (std::vector<std::string>{"Bereshit", "Première"}));
  // The title keeps its leading space, unlike the name, which is trimmed.
  EXPECT_EQ(b.title, " Livre de la Genèse");
  EXPECT_EQ(b.bookProportion, 4.75);
  EXPECT_EQ(b.verseCounts, (std::vector<std::int64_t>{31, 25}));
  EXPECT_EQ(b.chapterProportions, (std::vector<double>{55.36, 44.64}));
  // Two chapters, matching the two entries in the verse counts and in the proportions.
  EXPECT_EQ(b.chapterCount(), 2);
  // Fields without a key in the row stay unset, so a caller can tell "not given" from an empty
  // list.
  EXPECT_FALSE(b.introVerseChapters.has_value());
  EXPECT_FALSE(b.testament.has_value());
  // Stays 0 after a read, even though the row gave two abbreviations.
  EXPECT_EQ(b.ownAbbreviationCount, 0);
}

TEST(BibleBookTest, BibleDocumentRowDefaults) {
  // UID and SortOrder are the only keys this form insists on. The abbreviations default to an
  // empty list, while the other names and verse counts default to no value at all.
  const BibleBook b = BibleBook::fromBibleMap(PlainMap{{"UID", 2}, {"SortOrder", 20}, {"OtherNames", ""}});
  EXPECT_EQ(b.name, "");
  EXPECT_TRUE(b.abbreviations.empty());
  EXPECT_FALSE(b.otherNames.has_value());  // an empty text gives none
  EXPECT_FALSE(b.verseCounts.has_value());
  EXPECT_EQ(b.chapterCount(), 0);
  // Null counts as absent.
  EXPECT_EQ(BibleBook::fromBibleMap(PlainMap{{"UID", 2}, {"SortOrder", 20}, {"Name", nullptr}}).name, "");
}

TEST(BibleBookTest, ReadsABookTableRow) {
  // The lists are taken over as they stand, with no splitting. This form also reads
  // intro_verse_chapters and testament.
  const PlainMap row{{"uid", 19},
                     {"name", " Psalm "},
                     {"abbreviations", PlainList{"Ps", "Psa"}},
                     {"sort_order", 190},
                     {"index_name", "Psalms"},
                     {"other_names", PlainList{"Tehillim"}},
                     {"title", "Book of Psalms"},
                     {"book_proportion", 7.0},
                     {"verse_counts", PlainList{6, 12, 8}},
                     {"chapter_proportions", PlainList{25.0, 50.0, 25.0}},
                     {"intro_verse_chapters", PlainList{3}},
                     {"testament", "OT"}};
  const BibleBook b = BibleBook::fromBibleBooksMap(row);
  EXPECT_EQ(b.uid, 19);
  EXPECT_EQ(b.name, " Psalm ");  // as written
  EXPECT_EQ(b.abbreviations, (std::vector<std::string>{"Ps", "Psa"}));
  EXPECT_EQ(b.sortOrder, 190);
  EXPECT_EQ(b.indexName, "Psalms");
  EXPECT_EQ(b.otherNames, (std::vector<std::string>{"Tehillim"}));
  EXPECT_EQ(b.title, "Book of Psalms");
  EXPECT_EQ(b.bookProportion, 7.0);
  EXPECT_EQ(b.chapterCount(), 3);
  EXPECT_EQ(b.introVerseChapters, (std::vector<std::int64_t>{3}));
  EXPECT_EQ(b.testament, "OT");
  // The smallest row this form accepts: unlike the other form, it requires a name as well.
  const BibleBook minimal = BibleBook::fromBibleBooksMap(PlainMap{{"uid", 1}, {"name", "Gen"}, {"sort_order", 1}});
  EXPECT_TRUE(minimal.abbreviations.empty());
  EXPECT_FALSE(minimal.otherNames.has_value());
}

TEST(BibleBookTest, RowValuesAreStrict) {
  struct Case {
    PlainMap row;
    bool bibleForm;
    std::string message;
  };
  // No value is converted to fit. The text "1" is not an int, and the int 4 is not a double, so a
  // proportion has to be written 4.0. Lists are checked element by element, and one wrong element
  // rejects the whole row: {50.0, 50} fails on its second. The row with UID given twice shows that
  // the later value wins, because the message speaks of the double 1.0.
  const Case cases[] = {
      {PlainMap{{"SortOrder", 1}}, true, "book row requires \"UID\""},
      {PlainMap{{"UID", "1"}, {"SortOrder", 1}}, true, "book row \"UID\" must be an int, got String"},
      {PlainMap{{"UID", 1}}, true, "book row requires \"SortOrder\""},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"BookProportion", 4}}, true,
       "book row \"BookProportion\" must be a double, got int"},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"ChapterProportions", PlainList{50.0, 50}}}, true,
       "book row \"ChapterProportions\" must be a List of double, got an element of kind int"},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"VerseCounts", PlainList{31, "25"}}}, true,
       "book row \"VerseCounts\" must be a List of int, got an element of kind String"},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"VerseCounts", 31}}, true,
       "book row \"VerseCounts\" must be a List, got int"},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"Name", 5}}, true, "book row \"Name\" must be a String, got int"},
      {PlainMap{{"UID", 1}, {"SortOrder", 1}, {"UID", 1.0}}, true, "book row \"UID\" must be an int, got double"},
      {PlainMap{{"uid", 1}, {"sort_order", 1}}, false, "book row requires \"name\""},
      {PlainMap{{"uid", 1}, {"name", "x"}}, false, "book row requires \"sort_order\""},
      {PlainMap{{"uid", 1}, {"name", "x"}, {"sort_order", 1}, {"abbreviations", "Gn"}}, false,
       "book row \"abbreviations\" must be a List, got String"},
      {PlainMap{{"uid", 1}, {"name", "x"}, {"sort_order", 1}, {"other_names", PlainList{true}}}, false,
       "book row \"other_names\" must be a List of String, got an element of kind bool"},
      {PlainMap{{"uid", 1}, {"name", "x"}, {"sort_order", 1}, {"book_proportion", 4}}, false,
       "book row \"book_proportion\" must be a double, got int"},
  };
  for (const auto& c : cases) {
    // The book that is built gets dropped, since only the exception matters here. The flag picks
    // the reader that knows the row's key style.
    EXPECT_EQ(typeErrorOf([&] {
                c.bibleForm ? BibleBook::fromBibleMap(c.row) : BibleBook::fromBibleBooksMap(c.row);
              }),
              c.message);
  }
}

TEST(BibleTestamentTest, ReadsIdAndNameAndChecksAliases) {
  // The aliases are checked but leave no trace in the result, which equals a testament made of id
  // and name alone.
  EXPECT_EQ(BibleTestament::fromMap(PlainMap{{"id", "OT"}, {"name", "Old"}, {"aliases", PlainList{"AT"}}}),
            (BibleTestament{"OT", "Old"}));
  // A missing id or name gives an empty string, where a book row would throw for its required
  // keys.
  EXPECT_EQ(BibleTestament::fromMap(PlainMap{}), (BibleTestament{"", ""}));
  EXPECT_EQ(BibleTestament::fromMap(PlainMap{{"aliases", nullptr}}), (BibleTestament{"", ""}));
  // The check still runs on aliases that are not stored, so a bad list is reported and not
  // skipped.
  EXPECT_EQ(typeErrorOf([] { BibleTestament::fromMap(PlainMap{{"aliases", "AT"}}); }),
            "testament \"aliases\" must be a List, got String");
  EXPECT_EQ(typeErrorOf([] { BibleTestament::fromMap(PlainMap{{"aliases", PlainList{1}}}); }),
            "testament \"aliases\" must be a List of String, got an element of kind int");
  EXPECT_EQ(typeErrorOf([] { BibleTestament::fromMap(PlainMap{{"id", 1}}); }),
            "testament \"id\" must be a String, got int");
}

}  // namespace
}  // namespace lumenar
