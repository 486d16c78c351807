/*
 * Runs note documents through the parser at three levels: whole documents with front matter, a
 * body alone, and the text of a single block. The body is cut into blocks at lines that start with
 * a book:chapter:verse reference, and each block's text is then searched for groups in braces,
 * which become entries keyed by the anchor word. The helpers load and loadError work on whole
 * documents, seen and bodyError on bare bodies, and NoteMarkup calls BibleNote::parseMultiLine
 * directly. Note text is UTF-16 inside the parser and UTF-8 outside it.
 */
#include "core/bible_catalog/bible_notes_document.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"
#include "core/base/utf16.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// Ends with a line feed so that tests can append a further top-level section directly.
const std::string kHeader = "ormax:\n  type: bible-notes\n  version: 1.0\n";

OrmaxBibleNotes load(const std::string& frontMatter, const std::string& body) {
  return testing::loadDocument<OrmaxBibleNotes>(frontMatter, body);
}

std::string loadError(const std::string& frontMatter, const std::string& body = "") {
  return testing::loadDocumentError<OrmaxBibleNotes>(frontMatter, body);
}

// Returns message(), which lacks the "FormatException: " prefix seen in the results of loadError;
// expected texts can't be moved between the two unchanged.
std::string bodyError(const std::string& body) {
  try {
    parseOrmaxBibleNotesContent(body);
  } catch (const FormatException& e) {
    return e.message();
  }
  return "(no error)";
}

// Each note as its reference and its entries.
struct Seen {
  std::string reference;
  VerseNotes notes;
  // Compares both members, so EXPECT_EQ on two lists checks order, references and entries
  // together.
  bool operator==(const Seen&) const = default;
};

// Keeps the order of the body and merges nothing, so two blocks with the same reference stay two
// items.
std::vector<Seen> seen(const std::string& body) {
  std::vector<Seen> out;
  for (const auto& n : parseOrmaxBibleNotesContent(body)) out.push_back({n.reference(), n.notes});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen.
// It converts keys and texts to UTF-8 because a narrow stream can't print UTF-16 strings as text.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.reference << " {";
  for (const auto& [key, text] : s.notes) *os << " [" << utf16ToUtf8(key) << "] " << utf16ToUtf8(text) << ";";
  *os << " }";
}

TEST(OrmaxBibleNotesTest, ReadsTargetAndBlocks) {
  const auto doc = load(kHeader + "bible-notes:\n  bible.abbr: kjv\n  name: Study notes\n",
                        "43:3:16 {&loved The verb is in the past tense.}\n"
                        "{&world|2 Second occurrence.} {&only&begotten Two anchors,\n  one text.}\n"
                        "43:3:17\n"
                        "For God {$sent Sent, not came.}\n");
  EXPECT_EQ(doc.bibleAbbr(), "kjv");
  ASSERT_EQ(doc.notes().size(), 2u);
  const BibleNote& first = doc.notes()[0];
  EXPECT_EQ(first.book, 43);
  EXPECT_EQ(first.chapter, 3);
  EXPECT_EQ(first.verse, 16);
  EXPECT_EQ(first.reference(), "43:3:16");
  // The group with two anchors yields two entries with the same text, and the line break and
  // indentation inside it are kept. The suffix "|2" stays part of the key.
  EXPECT_EQ(first.notes, (VerseNotes{{u"loved", u"The verb is in the past tense."},
                                     {u"world|2", u"Second occurrence."},
                                     {u"only", u"Two anchors,\n  one text."},
                                     {u"begotten", u"Two anchors,\n  one text."}}));
  // "$" introduces an anchor just as "&" does, and "For God", outside the braces, is dropped.
  EXPECT_EQ(doc.notes()[1].notes, (VerseNotes{{u"sent", u"Sent, not came."}}));
}

// A missing section and a section without bible.abbr both read as an empty abbreviation, and the
// version may be left out.
TEST(OrmaxBibleNotesTest, HeaderFieldAndErrors) {
  EXPECT_EQ(load(kHeader, "").bibleAbbr(), "");
  EXPECT_EQ(load(kHeader + "bible-notes:\n  name: x\n", "").bibleAbbr(), "");
  EXPECT_EQ(load("ormax:\n  type: bible-notes\n", "").notes().size(), 0u);

  struct Case {
    std::string frontMatter;
    std::string body;
    std::string error;
  };
  // Each stage fails in its own way: a wrong document type is an argument error, an unknown
  // version a format error, and a number as abbreviation a type error. The last case shows that a
  // fault in the body stops the whole load.
  const Case cases[] = {
      {"ormax:\n  type: bible-books\n", "", "Invalid argument(s): Expected ORMAX type bible-notes"},
      {"ormax:\n  type: bible-notes\n  version: 2\n", "", "FormatException: unsupported version for this type"},
      {kHeader + "bible-notes:\n  bible.abbr: 5\n", "",
       "TypeError: bible-notes.bible.abbr must be a String, got int"},
      {kHeader, " 1:1:1\n", "FormatException: Invalid note reference: "},
  };
  for (const auto& c : cases) EXPECT_EQ(loadError(c.frontMatter, c.body), c.error) << c.body;
}

TEST(OrmaxBibleNotesTest, BlockBoundaries) {
  struct Case {
    std::string body;
    std::vector<Seen> notes;
  };
  // A bare repeated reference is absorbed, but a repeat with text opens a second note under the
  // same reference. In the case that gives "Amore", the text "{&a A" waits for the first reference
  // and is joined to "more}" without a line break. "1:1:1x" is no reference, so its text belongs
  // to no block and is lost.
  const Case cases[] = {
      // A bare repeat of the reference just closed adds nothing.
      {"1:1:1 {&a A}\n1:1:1\n1:1:2 {&b B}\n", {{"1:1:1", {{u"a", u"A"}}}, {"1:1:2", {{u"b", u"B"}}}}},
      {"1:1:1\n1:1:2 {&a A}\n", {{"1:1:1", {}}, {"1:1:2", {{u"a", u"A"}}}}},
      {"1:1:1 {&a A}\n1:1:1 {&b B}\n", {{"1:1:1", {{u"a", u"A"}}}, {"1:1:1", {{u"b", u"B"}}}}},
      // Blank lines inside a block are line breaks of its text.
      {"1:1:1 {&a First\n\n  second}\n", {{"1:1:1", {{u"a", u"First\n\n  second"}}}}},
      // Blank lines before any reference are ignored; text there starts the first block.
      {"\n{&a A\n1:1:1 more}\n", {{"1:1:1", {{u"a", u"Amore"}}}}},
      {"text without reference {&a A}\n", {}},
      {"", {}},
      // CR LF and lone CR end lines too.
      {"1:1:1 {&a A}\r\n1:1:2 {&b B}\r1:1:3\r", {{"1:1:1", {{u"a", u"A"}}}, {"1:1:2", {{u"b", u"B"}}}, {"1:1:3", {}}}},
      // A reference needs white space after it, or nothing at all.
      {"1:1:1x {&a A}\n", {}},
      {"1:1:1 \n{&a A}\n", {{"1:1:1", {{u"a", u"A"}}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(seen(c.body), c.notes) << c.body;
}

TEST(OrmaxBibleNotesTest, NoteMarkup) {
  struct Case {
    std::string text;
    VerseNotes notes;
  };
  // Only the first number after "|" counts, so "2,3" gives "word|2"; a lone "x" gives "word|1",
  // but an empty suffix or "a,b" leaves the plain word. An empty anchor between two others is
  // skipped, yet alone it gives an empty key. The text runs to the first closing brace, so an
  // inner "{&b" is ordinary text. A later entry replaces an earlier one with the same key.
  const Case cases[] = {
      {"{& At the start.}", {{u"", u"At the start."}}},
      {"{&word|2,3 Text}", {{u"word|2", u"Text"}}},
      {"{&word|x Text}", {{u"word|1", u"Text"}}},
      {"{&word| Text}", {{u"word", u"Text"}}},
      {"{&word|a,b Text}", {{u"word", u"Text"}}},
      {"{&a&&b Text}", {{u"a", u"Text"}, {u"b", u"Text"}}},
      {"{&a    }", {}},
      {"{&a}", {}},              // no white space before the text
      {"{&a never closed", {}},
      {"{a plain brace} {&a A}", {{u"a", u"A"}}},
      {"{&a First} {&a Second}", {{u"a", u"Second"}}},
      {"{&a {&b inner}", {{u"a", u"{&b inner"}}},
      {"{&é Accentué}", {{u"é", u"Accentué"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BibleNote::parseMultiLine(utf8ToUtf16(c.text), "1:2:3").notes, c.notes) << c.text;
  }
}

TEST(OrmaxBibleNotesTest, ReferenceErrors) {
  // With the leading space the reference is cut before its first digit, which is why the message
  // ends with nothing.
  EXPECT_EQ(bodyError(" 1:1:1\n"), "Invalid note reference: ");
  // A tab keeps the note text in the reference, which then is no integer.
  EXPECT_EQ(bodyError("1:1:1\t{&a A}\n"), "Invalid number \"1\t{&a\" in note reference: 1:1:1\t{&a");
  EXPECT_EQ(bodyError("1:1:1\tplain\n"), "Invalid number \"1\tplain\" in note reference: 1:1:1\tplain");
  // Indented with text after it: not a reference line, so nothing opens.
  EXPECT_EQ(bodyError(" 1:1:1 {&a A}\n"), "(no error)");
  // The lack of an error alone could also mean a note was read; the empty list rules that out.
  EXPECT_EQ(seen(" 1:1:1 {&a A}\n").size(), 0u);
  EXPECT_THROW(BibleNote::parseMultiLine(u"", "1:1"), FormatException);
  EXPECT_THROW(BibleNote::parseMultiLine(u"", "1:1:1:1"), FormatException);
  // The parts are parsed as integers and written out again, so leading zeros disappear.
  EXPECT_EQ(BibleNote::parseMultiLine(u"", "01:02:03").reference(), "1:2:3");
}

TEST(OrmaxBibleNotesTest, FromFile) {
  const TempFolder dir;
  testing::writeBytes(dir / "notes.ormax",
                      "---\n" + kHeader + "bible-notes:\n  bible.abbr: kjv\n---\n1:1:1 {&God Elohim.}\n");
  const auto doc = OrmaxBibleNotes::fromFile(dir / "notes.ormax");
  EXPECT_EQ(doc.bibleAbbr(), "kjv");
  ASSERT_EQ(doc.notes().size(), 1u);
  EXPECT_EQ(doc.notes()[0].notes, (VerseNotes{{u"God", u"Elohim."}}));
  // A missing file surfaces as a file system error and not as a format error.
  EXPECT_THROW(OrmaxBibleNotes::fromFile(dir / "missing.ormax"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace lumenar
