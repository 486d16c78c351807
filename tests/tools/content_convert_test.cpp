/*
 * Checks the converters that turn Bible sources into .ormax documents, and the checks on their
 * output. SWORD import text becomes PlainVerse values and a version 1.0 body; USFM becomes
 * RichVerse values and a version 2.0 body, and a USFM glossary becomes notes placed on such
 * verses. Bodies are also read back through the program's own parsers, since a converter and its
 * expected text could agree on a form the reader does not take. The later tests save documents in
 * a TempFolder and load them from disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "content/book_names.h"
#include "content/content_checks.h"
#include "content/content_documents.h"
#include "content/glossary_notes.h"
#include "content/source_text.h"
#include "content/sword_import.h"
#include "content/usfm_book.h"
#include "core/bible_catalog/bible_body_v2.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/base/utf16.h"
#include "core/reader/note_placement.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// A few entries as mod2imp prints them, with the markup the KJV module uses.
constexpr std::string_view kKjvImport = R"($$$[ Module Heading ]
<milestone type="x-importer" subType="x-osis2mod"/>
$$$Genesis 1:0
<chapter n="1" osisID="Gen.1" sID="Gen.1"/> <div sID="gen2" type="x-p"/>
$$$Genesis 1:1
In the <w lemma="strong:H7225">beginning</w> <w lemma="strong:H0430">God</w> created the heaven and the earth.
$$$Genesis 1:2
And the earth was without <w lemma="strong:H8414">form</w>, and void; and darkness <transChange type="added">was</transChange> upon the face of the deep.<note placement="foot"><reference type="annotateRef">1:2 </reference>deep: or, abyss</note> <div eID="gen2" type="x-p"/>
$$$Genesis 1:3
<div sID="gen3" type="x-p"/>And God said, Let there be light: and there was light.
$$$Exodus 6:3
by my name \nd <w lemma="strong:H3068">JEHOVAH</w></divineName> was I not known to them.
$$$Psalms 3:1
<div type="x-milestone" subType="x-preverse" sID="pv1"/><title canonical="true" type="psalm">A Psalm of David.</title> <lg sID="g1"/> <l level="1" sID="g2"/> <div type="x-milestone" subType="x-preverse" eID="pv1"/><divineName><w lemma="strong:H3068">LORD</w></divineName>, how are they increased &amp; more! <l eID="g2" level="1"/>
$$$Psalms 3:2
<l level="1" sID="g3"/> Many <transChange type="added">there be</transChange> which say. <l eID="g3" level="1"/>
$$$John 3:16
<q marker="" who="Jesus">¶ For God so loved the world.</q>
)";

TEST(SwordImportTest, ReadsTextAndParagraphStartsThroughAVersionOneBody) {
  SwordImportReport report;
  const std::vector<PlainVerse> verses = parseSwordImport(kKjvImport, &report);
  // Nine entries give seven verses, as the module heading and Genesis 1:0 hold none. The fields
  // are book, chapter, verse, text and paragraph level. Genesis 1:1 gets level 1 from the
  // paragraph opened in 1:0, John 3:16 from its ¶ sign, and Psalm 3:1 as the first line of its
  // group; Psalm 3:2, a further line of that group, gets level 2.
  const std::vector<PlainVerse> expected = {
      {1, 1, 1, "In the beginning God created the heaven and the earth.", 1},
      {1, 1, 2, "And the earth was without form, and void; and darkness was upon the face of the deep.", 0},
      {1, 1, 3, "And God said, Let there be light: and there was light.", 1},
      {2, 6, 3, "by my name JEHOVAH was I not known to them.", 0},
      {19, 3, 1, "LORD, how are they increased & more!", 1},
      {19, 3, 2, "Many there be which say.", 2},
      {43, 3, 16, "For God so loved the world.", 1},
  };
  EXPECT_EQ(verses, expected);
  // What is left out is counted, so that a loss can be seen: the footnote of Genesis 1:2, the
  // title of Psalm 3, and the \nd in Exodus 6:3.
  EXPECT_EQ(report.notesDropped, 1);
  EXPECT_EQ(report.titlesDropped, 1);
  EXPECT_EQ(report.strayUsfmMarkers, 1);

  // The body reads back through the program's own version-1.0 parser.
  const std::vector<Verse> parsed = parseOrmaxBibleV1Content(formatBodyV1(verses));
  ASSERT_EQ(parsed.size(), expected.size());
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(utf16ToUtf8(parsed[i].text), expected[i].text);
    EXPECT_EQ(parsed[i].paragraphLevel, expected[i].paragraphLevel);
  }
}

// Divine names as the KJV module marks them, in whatever case it gives.
constexpr std::string_view kDivineNames = R"($$$Numbers 23:15
And he said unto Balak, Stand here by thy burnt offering, while I meet the <divineName><w lemma="strong:H3068">Lord</w></divineName> yonder.
$$$Psalms 68:4
Sing unto God: extol him by his name <divineName>Jah</divineName>, and rejoice before him.
$$$Exodus 12:11
it <transChange type="added">is</transChange> the <divineName>Lord</divineName>’s passover; the Lord GOD said.
$$$Genesis 15:2
And Abram said, Lord \nd <w lemma="strong:H3069">God</w>\nd*, what wilt thou give me?
)";

// Two marks count: the divineName element and a \nd left in the text. The capitals are made from
// the marked letters, so Lord becomes LORD, Jah becomes JAH and God becomes GOD, while the ’s
// after the closing tag stays small.
TEST(SwordImportTest, SetsEveryMarkedDivineNameInCapitals) {
  const std::vector<PlainVerse> verses = parseSwordImport(kDivineNames);
  ASSERT_EQ(verses.size(), 4u);
  EXPECT_EQ(verses[0].text, "And he said unto Balak, Stand here by thy burnt offering, while I meet the LORD yonder.");
  EXPECT_EQ(verses[1].text, "Sing unto God: extol him by his name JAH, and rejoice before him.");
  // Only the marked word: an ending after the mark and unmarked names keep their case.
  EXPECT_EQ(verses[2].text, "it is the LORD’s passover; the Lord GOD said.");
  EXPECT_EQ(verses[3].text, "And Abram said, Lord GOD, what wilt thou give me?");
}

// Notes, titles and marks that stood between a word and its punctuation.
constexpr std::string_view kGaps = R"($$$Genesis 1:2
And the earth was without form<note placement="foot">Heb. emptiness</note>, and void <w lemma="strong:H2822"></w>; and darkness.
$$$Psalms 3:2
Many there be which say <title type="x-gap">Selah</title>! Or not <milestone type="x-p"/> ?
)";

TEST(SwordImportTest, LeavesNoSpaceBeforePunctuationWhereANoteOrAMarkStood) {
  // Taking out an element leaves the spaces beside it: the empty w element would leave "void ;",
  // and the milestone two spaces before "?". The dropped title takes its word Selah along, so
  // "say" meets the "!".
  const std::vector<PlainVerse> verses = parseSwordImport(kGaps);
  ASSERT_EQ(verses.size(), 2u);
  EXPECT_EQ(verses[0].text, "And the earth was without form, and void; and darkness.");
  EXPECT_EQ(verses[1].text, "Many there be which say! Or not?");
}

TEST(SwordImportTest, RefusesWhatItCannotRead) {
  // The causes are an entity it does not know (&amp; was read above), a book outside the canon,
  // and braces, which mark up a version 2.0 body. Throwing stops the conversion, where a skipped
  // verse could pass unnoticed.
  EXPECT_THROW(parseSwordImport("$$$Genesis 1:1\nA &nbsp; B\n"), std::runtime_error);
  EXPECT_THROW(parseSwordImport("$$$Tobit 1:1\nText\n"), std::runtime_error);
  EXPECT_THROW(parseSwordImport("$$$Genesis 1:1\nA {brace}\n"), std::runtime_error);
}

// Licence text above the book, as the package ships it, then a few verses of
// each construct the WEB files use.
constexpr std::string_view kUsfm =
    "The World English Bible is in the Public Domain.\n"
    "\\id GEN World English Bible (WEB) \n"
    "\\h Genesis \n"
    "\\toc1 The First Book of Moses \n"
    "\\mt1 Genesis \n"
    "\\c 1  \n"
    "\\p\n"
    "\\v 1 In the beginning, God\\f + \\fr 1:1  \\ft The word “God”.\\f* created {all}. \n"
    "\\v 2 Rachel stole the teraphim \\f + \\fr 1:2  \\ft idols\\f* that were hers. \n"
    "\\v 3 He said,\\f + \\fr 1:3  \\ft or, Literally, \\fqa he spoke\\f*that is good.\n"
    "\\c 2  \n"
    "\\d A Psalm by David.\\f + \\fr 2:0  \\ft A title.\\f* \n"
    "\\q1\n"
    "\\v 1 Yahweh, how many! \n"
    "\\q2 Many rise up. \\qs Selah.\\qs* \n"
    "\\b\n"
    "\\q1\n"
    "\\v 2 But he answered, \\wj “It is written.”\\wj*\\x + \\xo 2:2  \\xt Deuteronomy 8:3\\x* \n"
    "\\sp Beloved \n"
    "\\p\n"
    "\\v 3 Amen.\n";

TEST(UsfmBookTest, WritesMilestonesStylesHeadingsAndNotes) {
  UsfmReport report;
  // The licence lines before \id and the \h and \toc1 lines leave no trace in the body, while
  // \mt1, \d and \sp become heading lines of their own, \sp as {s2}.
  const std::vector<RichVerse> verses = parseUsfmBook(kUsfm, &report);
  ASSERT_EQ(verses.size(), 6u);
  // Notes end up directly after the word they belong to. In 1:1:2 the space before \f moves behind
  // the note; in 1:1:3 a space is added, because \f* ran into "that". The note on the \d heading
  // moves to the start of verse 1:2:1. Braces in the text are escaped, which keeps them apart from
  // markers.
  EXPECT_EQ(formatBodyV2(verses),
            "{mt1} Genesis\n"
            "1:1:1 {p}In the beginning, God{f}+ {fr}1:1 {ft}The word “God”.{/f} created \\{all\\}.\n"
            "1:1:2 Rachel stole the teraphim{f}+ {fr}1:2 {ft}idols{/f} that were hers.\n"
            "1:1:3 He said,{f}+ {fr}1:3 {ft}or, Literally, {fqa}he spoke{/f} that is good.\n"
            "{d} A Psalm by David.\n"
            "1:2:1 {q1}{f}+ {fr}2:0 {ft}A title.{/f}Yahweh, how many! {q2}Many rise up. Selah.\n"
            "1:2:2 {b}{q1}But he answered, {wj}“It is written.”{/wj}{x}+ {xo}2:2 {xt}Deuteronomy 8:3{/x}\n"
            "{s2} Beloved\n"
            "1:2:3 {p}Amen.\n");
  EXPECT_EQ(verses[0].plainText(), "In the beginning, God created {all}.");
  EXPECT_EQ(report.headingNotesMoved, 1);
  EXPECT_EQ(report.notesGluedToNextWord, 1);
  EXPECT_EQ(report.speakerHeadings, 1);

  // The program's own version-2.0 parser reads the body back.
  const OrmaxBibleV2ParseResult parsed = parseOrmaxBibleV2Content(formatBodyV2(verses));
  ASSERT_EQ(parsed.verses.size(), verses.size());
  for (std::size_t i = 0; i < verses.size(); ++i) {
    EXPECT_EQ(utf16ToUtf8(parsed.verses[i].text), verses[i].plainText());
  }
  // Index 3 is verse 1:2:1. Offsets count UTF-16 units of the text without markers: "Yahweh, how
  // many! " is 18 long, so q2 starts at 18, and the note that came from the heading has the key
  // @0.
  const Verse& psalm = parsed.verses[3];
  ASSERT_TRUE(psalm.heading.has_value());
  EXPECT_EQ(psalm.heading->marker, "d");
  EXPECT_EQ(psalm.milestones, (std::vector<Milestone>{{"q1", 0}, {"q2", 18}}));
  ASSERT_EQ(psalm.scriptureNotes.size(), 1u);
  ASSERT_NE(psalm.notes.find(u"@0"), nullptr);
  EXPECT_EQ(*psalm.notes.find(u"@0"), u"A title.");
  const Verse& answer = parsed.verses[4];
  // "But he answered, " takes 17 units and the quotation with its marks 16, so the span runs from
  // 17 up to, but not including, 33.
  EXPECT_EQ(answer.styles, (std::vector<StyleSpan>{{17, 33, "wj"}}));
  EXPECT_EQ(answer.scriptureNotes.at(0).segments.at(1).text, u"Deuteronomy 8:3");
  // The marker stands right after the word, not after the space.
  ASSERT_NE(parsed.verses[1].notes.find(u"@25"), nullptr);
  // "Rachel stole the teraphim" is 25 units long; @26 would stand after the space.
  EXPECT_EQ(*parsed.verses[1].notes.find(u"@25"), u"idols");
}

TEST(UsfmBookTest, LeavesNoSpaceBeforePunctuationWhereANoteOrAMarkStood) {
  const std::vector<RichVerse> verses = parseUsfmBook(
      "\\id JOB\n\\c 30\n\\q1\n"
      "\\v 7 They bray among the bushes.\n"
      "\\q2 They are gathered together under the nettles \\f + \\fr 30:7 \\ft Or, thorns.\\f* .\n"
      "\\v 8 They are children of fools \\qs \\qs*, yes, children of wicked men ; they were flogged .\n");
  // Three cases are covered: a note before the full stop, an empty \qs pair before the comma, and
  // plain spaces before ";" and "." where no mark stood. In the body the full stop follows {/f}
  // directly, so it joins "nettles" once the note is taken out.
  ASSERT_EQ(verses.size(), 2u);
  EXPECT_EQ(verses[0].plainText(), "They bray among the bushes. They are gathered together under the nettles.");
  EXPECT_EQ(formatVersePayloadV2(verses[0]),
            "{q1}They bray among the bushes. {q2}They are gathered together under the nettles{f}+ {fr}30:7 {ft}Or, "
            "thorns.{/f}.");
  EXPECT_EQ(verses[1].plainText(), "They are children of fools, yes, children of wicked men; they were flogged.");
}

TEST(UsfmBookTest, SkipsBooksOutsideTheCanonAndRefusesUnknownMarkers) {
  // Tobit gives an empty list here, where the SWORD import throws, and so does the glossary file.
  // In a book of the canon, an unknown marker, text outside a verse and a closing marker that
  // matches no open one throw.
  EXPECT_TRUE(parseUsfmBook("\\id TOB Tobit\n\\c 1\n\\p\n\\v 1 Text\n").empty());
  EXPECT_TRUE(parseUsfmBook("\\id GLO\n\\ili \\k Abba\\k*\n").empty());
  EXPECT_THROW(parseUsfmBook("\\id GEN\n\\c 1\n\\v 1 A \\zz B\n"), std::runtime_error);
  EXPECT_THROW(parseUsfmBook("\\id GEN\n\\c 1\nstray text\n"), std::runtime_error);
  EXPECT_THROW(parseUsfmBook("\\id GEN\n\\c 1\n\\v 1 A \\wj B\\add*\n"), std::runtime_error);
}

RichVerse plainRichVerse(int book, int chapter, int verse, std::string text, bool withNote = false) {
  RichVerse rich{book, chapter, verse};
  rich.items.push_back({VerseItem::Kind::text, std::move(text)});
  if (withNote) rich.items.push_back({VerseItem::Kind::note, {}, {"f", "+", {{"ft", {{NoteItem::Kind::text, "x"}}}}}});
  return rich;
}

TEST(GlossaryNotesTest, PlacesEachTermAfterItsFirstUseInAVerseWithoutNotes) {
  const std::vector<GlossaryEntry> glossary = parseUsfmGlossary(
      "\\id GLO\n\\ili \\k Abba\\k* \n\\ili2 Abba is a word for father. \n"
      "\\ili \\k sexual immorality\\k* \n\\ili2 Any sex outside marriage. \n"
      "\\ili \\k selah\\k* \n\\ili2 A musical term. \n"
      "\\ili \\k cummin\\k* \n\\ili2 A spice. \n");
  ASSERT_EQ(glossary.size(), 4u);
  // Psalm 3:2 uses Selah first but already has a note, so the term goes to 3:4.
  const std::vector<RichVerse> verses = {
      plainRichVerse(19, 3, 2, "No help for him. Selah.", true),
      plainRichVerse(19, 3, 4, "He answers me. Selah."),
      plainRichVerse(41, 14, 36, "He said, “Abba, Father.”"),
      plainRichVerse(46, 5, 1, "There is immorality, and sexual immorality among you."),
  };
  std::vector<std::string> unplaced;
  const std::vector<PlacedGlossaryNote> notes = placeGlossaryNotes(glossary, verses, &unplaced);
  // The notes come in the order of the verses, not of the glossary, and the anchor is spelled as
  // the verse spells it: selah there, Selah here. The term of two words is anchored on its last
  // word; |2 picks the second immorality, as the first stands without "sexual".
  const std::vector<PlacedGlossaryNote> expected = {
      {19, 3, 4, "Selah", "A musical term."},
      {41, 14, 36, "Abba", "Abba is a word for father."},
      {46, 5, 1, "immorality|2", "Any sex outside marriage."},
  };
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(unplaced, std::vector<std::string>{"cummin"});
  // The position is the end of the anchor: the second immorality starts at 32 and has 10 letters.
  // Without |2 the first one would be found, which ends at 19.
  EXPECT_EQ(AnchorUtils::computeAnchorPosition(u"immorality|2", u"There is immorality, and sexual immorality among you."), 42);
  EXPECT_EQ(formatNotesBody(notes),
            "19:3:4 {&Selah A musical term.}\n"
            "41:14:36 {&Abba Abba is a word for father.}\n"
            "46:5:1 {&immorality|2 Any sex outside marriage.}\n");
}

// The key under which the catalog lets one book own an abbreviation.
std::string ownershipKey(std::string_view abbreviation) {
  std::string key;
  // Spaces go and ASCII capitals become small, so "1 Sam" and "1sam" give the same key. Bytes
  // outside ASCII pass unchanged, so accented letters keep their accent and their case.
  for (char c : abbreviation) {
    if (c == ' ') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

TEST(BookTableTest, EachTableLoadsWithItsSixtySixBooksAndOwnsEachAbbreviationOnce) {
  TempFolder dir;
  for (const BookNameTable* table : {&englishBookNames(), &frenchBookNames(), &portugueseBookNames()}) {
    const fs::path path = dir / ("bible-books." + std::string(table->language) + ".ormax");
    makeBookTableDocument(*table).save(path);
    const BookTableSummary summary = checkBookTable(path, table->language);
    EXPECT_EQ(summary.bookCount, 66u) << table->language;
    EXPECT_EQ(summary.testamentCount, 2u) << table->language;
    // A new set for each table: two languages may share an abbreviation, but within one language a
    // repeated key fails the insert, even inside one book's row.
    std::set<std::string> keys;
    for (const BookNameRow& row : table->rows) {
      for (std::string_view abbreviation : row.abbreviations) {
        EXPECT_TRUE(keys.insert(ownershipKey(abbreviation)).second) << table->language << " " << abbreviation;
      }
    }
  }
  // Rows count from 0 and books from 1, so Psalm, book 19, is rows[18], and João, book 43, is
  // rows[42].
  EXPECT_EQ(englishBookNames().rows[18].name, "Psalm");
  EXPECT_EQ(frenchBookNames().rows[0].name, "Genèse");
  EXPECT_EQ(portugueseBookNames().rows[42].name, "João");
}

// The shipped tables are the converter's tables, written as it writes them.
TEST(BookTableTest, TheShippedTablesAreWhatTheConverterWrites) {
  TempFolder dir;
  for (const BookNameTable* table : {&englishBookNames(), &frenchBookNames(), &portugueseBookNames()}) {
    const std::string name = "bible-books." + std::string(table->language) + ".ormax";
    makeBookTableDocument(*table).save(dir / name);
    // The files are compared whole, so a change to a name table must come with newly written files
    // in assets/content/bibles.
    EXPECT_EQ(readWholeFile(dir / name),
              readWholeFile(fs::path(LUMENAR_SOURCE_DIR) / "assets" / "content" / "bibles" / name))
        << name;
  }
}

TEST(EditionDocumentTest, AVersionOneEditionLoadsThroughTheProgramsReader) {
  TempFolder dir;
  const fs::path path = dir / "bible.en.kjv.ormax";
  makeKjvDocument(formatBodyV1(parseSwordImport(kKjvImport)), {"sword-text-kjv 1"}).save(path);
  const EditionSummary summary = checkEdition(path);
  EXPECT_EQ(summary.editionKey, "en.kjv");
  EXPECT_EQ(summary.verseCount, 7u);
  // The key is book * 1000000 + chapter * 1000 + verse: 43, 3 and 16 give 43003016.
  EXPECT_EQ(summary.texts.at(43003016), "For God so loved the world.");
}

TEST(EditionDocumentTest, TheChecksRefuseAVerseSpacedUnlikePrint) {
  TempFolder dir;
  const fs::path path = dir / "bible.en.kjv.ormax";
  struct Case {
    std::string body;
    std::string message;
  };
  // Such a body can be saved; it is checkEdition that refuses it. The message names the verse at
  // fault, the second one in the first case, and the first fault found: the last body has four,
  // and "?" is reported.
  const std::vector<Case> cases = {
      {"1:1:1 In the beginning.\n1:1:2 And the earth  was void.\n", "1:1:2: a doubled space"},
      {"1:1:1 In the beginning .\n", "1:1:1: a space before \".\""},
      {"1:1:1 In the beginning , God\n", "1:1:1: a space before \",\""},
      {"2:3:4 Who ? Me ; you : all !\n", "2:3:4: a space before \"?\""},
  };
  for (const Case& c : cases) {
    makeKjvDocument(c.body, {"sword-text-kjv 1"}).save(path);
    try {
      checkEdition(path);
      // Reached when checkEdition did not throw; the failure is noted and the loop goes on to the
      // next case.
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The counterpart: a space before an opening quotation mark or bracket is right, so the check
  // must let it pass.
  makeKjvDocument("1:1:1 In the beginning, God: \"Light!\" And (so) it was.\n", {"sword-text-kjv 1"}).save(path);
  EXPECT_EQ(checkEdition(path).verseCount, 1u);
}

TEST(EditionDocumentTest, AVersionTwoEditionAndItsNotesCheckOut) {
  TempFolder dir;
  const std::vector<RichVerse> verses = parseUsfmBook(kUsfm);
  const fs::path edition = dir / "bible.en.web.ormax";
  makeWebDocument(formatBodyV2(verses), {"bibledit-data 1"}).save(edition);
  const EditionSummary summary = checkEdition(edition);
  EXPECT_EQ(summary.editionKey, "en.web");
  EXPECT_EQ(summary.bodyVersion, "2.0");
  EXPECT_EQ(summary.verseCount, 6u);
  EXPECT_EQ(summary.texts.at(1001001), "In the beginning, God created {all}.");
  // The headings are {mt1}, {d} and {s2}. The five notes are one in each verse of chapter 1, the
  // one moved from \d, and the cross-reference in 1:2:2.
  EXPECT_EQ(summary.headingCount, 3u);
  EXPECT_EQ(summary.scriptureNoteCount, 5u);

  const fs::path notes = dir / "bible-notes.en.web.ormax";
  // Notes are checked against the texts in the edition's summary: the verse must exist and contain
  // the anchor. 1:2:1 contains Yahweh and passes; 1:9:9 is no verse of this edition, and Abba does
  // not occur in 1:2:1.
  makeWebGlossaryNotesDocument("1:2:1 {&Yahweh The name.}\n").save(notes);
  EXPECT_EQ(checkNotes(notes, summary).noteCount, 1u);
  makeWebGlossaryNotesDocument("1:9:9 {&Yahweh The name.}\n").save(notes);
  EXPECT_THROW(checkNotes(notes, summary), std::runtime_error);
  makeWebGlossaryNotesDocument("1:2:1 {&Abba The word.}\n").save(notes);
  EXPECT_THROW(checkNotes(notes, summary), std::runtime_error);
}

}  // namespace
}  // namespace lumenar
