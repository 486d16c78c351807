/*
 * Loads bible-books documents, taking the books from the YAML body and the testaments from the
 * front matter. Most cases are built in memory from these two strings, and one goes through a real
 * file. Where a fault lies decides its error: a bad body is wrapped in a FormatException with a
 * fixed prefix, while a bad value in the front matter comes out as a plain TypeError.
 */
#include "core/bible_catalog/bible_books_document.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

OrmaxBibleBooks load(const std::string& frontMatter, const std::string& body) {
  return testing::loadDocument<OrmaxBibleBooks>(frontMatter, body);
}

// Ends in a line feed, so a test can append a further top-level "bible-books:" map directly.
const std::string kHeader = "ormax:\n  type: bible-books\n  version: 1.0\n";

// The body may be left out for cases that fail on the front matter.
std::string loadError(const std::string& frontMatter, const std::string& body = "") {
  return testing::loadDocumentError<OrmaxBibleBooks>(frontMatter, body);
}

TEST(OrmaxBibleBooksTest, ReadsBooksAndTestaments) {
  // Both lists hold a plain text among their maps. Such entries are skipped without an error, so
  // three entries yield two books, and likewise two testaments.
  const auto doc = load(kHeader +
                            "bible-books:\n  language: fr\n  version: 3\n  name: Noms français\n"
                            "  testaments:\n    - id: ot\n      name: Ancien Testament\n      aliases: [AT]\n"
                            "    - plain text\n    - id: nt\n      name: Nouveau Testament\n",
                        "books:\n"
                        "  - uid: 2\n    name: Exode\n    sort_order: 20\n"
                        "  - just a text\n"
                        "  - uid: 1\n    name: Genèse\n    abbreviations: [Gn, Ge]\n    sort_order: 10\n"
                        "    other_names: [Bereshit]\n    book_proportion: 4.75\n    verse_counts: [31, 25]\n"
                        "    chapter_proportions: [55.0, 45.0]\n    testament: ot\n");
  ASSERT_EQ(doc.books().size(), 2u);
  EXPECT_EQ(doc.books()[0].uid, 2);  // body order
  EXPECT_TRUE(doc.books()[0].abbreviations.empty());
  // Index 1, because the skipped text entry takes no place in the result.
  const BibleBook& genesis = doc.books()[1];
  EXPECT_EQ(genesis.name, "Genèse");
  EXPECT_EQ(genesis.abbreviations, (std::vector<std::string>{"Gn", "Ge"}));
  EXPECT_EQ(genesis.sortOrder, 10);
  EXPECT_EQ(genesis.otherNames, std::vector<std::string>{"Bereshit"});
  EXPECT_EQ(genesis.bookProportion, 4.75);
  EXPECT_EQ(genesis.verseCounts, (std::vector<std::int64_t>{31, 25}));
  EXPECT_EQ(genesis.testament, "ot");
  EXPECT_EQ(doc.testaments(),
            (std::vector<BibleTestament>{{"ot", "Ancien Testament"}, {"nt", "Nouveau Testament"}}));
}

TEST(OrmaxBibleBooksTest, EmptyOrAbsentParts) {
  struct Case {
    std::string frontMatter;
    std::string body;
  };
  // All of these load as documents with no books and no testaments. The reading is lenient about
  // structure: a top level that is not a map, a missing or null "books" and a "testaments" that is
  // not a list all count as empty. A "books" holding a number is different and appears among the
  // errors below.
  const Case cases[] = {
      {kHeader, "books: []\n"},
      {kHeader, ""},
      {kHeader, "# only a comment\n"},
      {kHeader, "- uid: 1\n"},           // top level not a map
      {kHeader, "chapters: []\n"},       // no "books"
      {kHeader, "books:\n"},             // null
      {kHeader + "bible-books:\n  testaments: x\n", "books: []\n"},
      {kHeader + "bible-books:\n", "books: []\n"},
      {"ormax:\n  type: bible-books\n", "books: []\n"},  // no version means 1.0
  };
  for (const auto& c : cases) {
    const auto doc = load(c.frontMatter, c.body);
    // Both strings are printed on failure, since several cases differ in just one of them.
    EXPECT_TRUE(doc.books().empty()) << c.frontMatter << c.body;
    EXPECT_TRUE(doc.testaments().empty()) << c.frontMatter << c.body;
  }
}

TEST(OrmaxBibleBooksTest, Errors) {
  struct Case {
    std::string frontMatter;
    std::string body;
    std::string error;
  };
  // A document without an "ormax" map fails the type check with the same message as one of another
  // type. Versions fail in two ways: 2.0 is refused for this type in particular, while 3 is
  // refused as an ormax version altogether. A single bad book row fails the whole document, in
  // contrast to a text entry, which is skipped. The last three cases lack the "Failed to parse"
  // prefix because their fault is in the front matter.
  const Case cases[] = {
      {"ormax:\n  type: bible-notes\n", "", "Invalid argument(s): Expected ORMAX type bible-books"},
      {"title: x\n", "", "Invalid argument(s): Expected ORMAX type bible-books"},
      {"ormax:\n  type: bible-books\n  version: 2.0\n", "", "FormatException: unsupported version for this type"},
      {"ormax:\n  type: bible-books\n  version: 3\n", "", "FormatException: unsupported ormax.version: 3"},
      {kHeader, "books:\n  - uid: 1\n    name: Genèse\n",
       "FormatException: Failed to parse bible-books content: TypeError: book row requires \"sort_order\""},
      {kHeader, "books:\n  - uid: one\n    name: Genèse\n    sort_order: 10\n",
       "FormatException: Failed to parse bible-books content: TypeError: book row \"uid\" must be an int, got "
       "String"},
      {kHeader, "books: 5\n",
       "FormatException: Failed to parse bible-books content: TypeError: \"books\" must be a List, got int"},
      {kHeader + "bible-books:\n  language: 5\n", "books: []\n",
       "TypeError: bible-books.language must be a String, got int"},
      {kHeader + "bible-books:\n  testaments:\n    - id: 5\n", "books: []\n",
       "TypeError: testament \"id\" must be a String, got int"},
      {kHeader + "bible-books:\n  testaments:\n    - aliases: AT\n", "books: []\n",
       "TypeError: testament \"aliases\" must be a List, got String"},
  };
  for (const auto& c : cases) EXPECT_EQ(loadError(c.frontMatter, c.body), c.error) << c.body;

  // A body that is not YAML: the reader's own message follows the prefix.
  const std::string bad = loadError(kHeader, "books: [\n");
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The text after it belongs to the YAML reader and is left unchecked.
  EXPECT_EQ(bad.rfind("FormatException: Failed to parse bible-books content: FormatException: ", 0), 0u) << bad;
}

TEST(OrmaxBibleBooksTest, FromFile) {
  // Declared first so that the folder outlives the reads below.
  const TempFolder dir;
  // The header constant has bare line feeds while the rest uses CRLF, so the file mixes both line
  // ends. The name must come out without a stray carriage return.
  testing::writeBytes(dir / "bible-books.fr.ormax",
                      "---\r\n" + kHeader + "---\r\nbooks:\r\n  - uid: 1\r\n    name: Genèse\r\n    sort_order: 10\r\n");
  const auto doc = OrmaxBibleBooks::fromFile(dir / "bible-books.fr.ormax");
  ASSERT_EQ(doc.books().size(), 1u);
  EXPECT_EQ(doc.books()[0].name, "Genèse");
  // A file that cannot be opened surfaces as the file system's own error, not as a
  // FormatException.
  EXPECT_THROW(OrmaxBibleBooks::fromFile(dir / "missing.ormax"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace lumenar
