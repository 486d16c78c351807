/*
 * Checks how an edition is loaded from its front matter and body, how its verses are found, and
 * how a body can be read later than the front matter. Small documents are passed in as strings,
 * and failures are compared by the full text of their error. The look-up tests share one edition
 * whose remapping covers the different forms of a key. The later-body tests count the reads, which
 * is how they tell a shared body from one that was read again.
 */
#include "core/bible_catalog/ormax_bible.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/base/error.h"
#include "core/ormax/ormax_test_support.h"

#include "core/bible_catalog/verse_key.h"
#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

// The front matter is passed without the "---" lines around it; code that calls the reader
// directly has to add them.
OrmaxBible load(const std::string& frontMatter, const std::string& body) {
  return testing::loadDocument<OrmaxBible>(frontMatter, body);
}

const std::string kHeader = "ormax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: TST\n";

// Gives the text of the error that loading throws, or "(no error)" when the document loads, so
// accepted and refused documents fit in one table.
std::string loadError(const std::string& frontMatter, const std::string& body = "") {
  return testing::loadDocumentError<OrmaxBible>(frontMatter, body);
}

TEST(OrmaxBibleTest, LoadsMetadataAndVerses) {
  const OrmaxBible bible = load(
      "ormax:\n  type: bible\n  version: 1.0\nbible:\n  id: \" kjv \"\n  abbr: KJV\n  name: King James\n"
      "books:\n  book:\n    - UID: 1\n      Name: Genesis\n      SortOrder: 10\n",
      "1:1:2 And the earth\n1:1:1 In the beginning\n");
  EXPECT_EQ(bible.bodyVersion(), "1.0");
  // The id wins over the abbreviation "KJV" and is trimmed: the quotes in the front matter keep
  // its spaces until then.
  EXPECT_EQ(bible.meta().editionKey(), "kjv");
  EXPECT_EQ(bible.meta().name, "King James");
  ASSERT_EQ(bible.meta().books.size(), 1u);
  EXPECT_EQ(bible.meta().books[0].name, "Genesis");
  ASSERT_EQ(bible.allVerses().size(), 2u);
  // The body lists verse 2 before verse 1; the verses are stored in key order, not in file order.
  EXPECT_EQ(bible.allVerses()[0].text, u"In the beginning");
  EXPECT_EQ(bible.allVerses()[1].text, u"And the earth");
  EXPECT_TRUE(bible.reader().content().empty()) << "the body lives on as the verses only";
}

TEST(OrmaxBibleTest, BodyVersionDefaultsAndDispatch) {
  // A missing version and the old 0.1 are both read with the rules of 1.0.
  EXPECT_EQ(load("ormax:\n  type: bible\n", "").bodyVersion(), "1.0");
  EXPECT_EQ(load("ormax:\n  type: bible\n  version: 0.1\n", "").bodyVersion(), "1.0");
  const OrmaxBible v2 = load("ormax:\n  type: bible\n  version: 2\nbible:\n  id: x\n",
                             "{s1}Title\n1:1:1 {p}In the {em}beginning{/em}\n1:1:2 x\n");
  // The version is written as 2 in the file and reported as 2.0. Under these rules {p} and {em}
  // leave the text, and the {s1} line before the verse becomes its heading.
  EXPECT_EQ(v2.bodyVersion(), "2.0");
  ASSERT_EQ(v2.allVerses().size(), 2u);
  EXPECT_EQ(v2.allVerses()[0].text, u"In the beginning");
  EXPECT_EQ(v2.allVerses()[0].heading, (VerseHeading{"s1", u"Title"}));
  EXPECT_EQ(v2.getVerseByReference(1, 1, 2)->text, u"x");
  EXPECT_EQ(loadError("ormax:\n  type: bible\n  version: 2\nbible:\n  id: x\n", "1:1:1 {zz}\n"),
            "FormatException: 1:1:1: unknown marker {zz}");
}

TEST(OrmaxBibleTest, LoadErrors) {
  struct Case {
    std::string frontMatter;
    std::string error;
  };
  // A blank id counts as missing for version 2.0 and the abbreviation does not replace it. 2 and
  // 2.0 are both accepted, but 1.00 is not. The remapping case is one short line that would expand
  // to about five million keys, so the limit has to stop it. Keys with no value are read as if
  // they were absent.
  const Case cases[] = {
      {"ormax:\n  type: bible-books\n", "Invalid argument(s): Expected ORMAX type bible"},
      {"title: x\n", "Invalid argument(s): Expected ORMAX type bible"},
      {"ormax:\n  type: bible\n  version: 3\n", "FormatException: unsupported ormax.version: 3"},
      {"ormax:\n  type: bible\n  version: 1.00\n", "FormatException: unsupported ormax.version: 1.00"},
      {"ormax:\n  type: bible\n  version: 2.0\n", "FormatException: bible.id is required for ormax 2.0"},
      {"ormax:\n  type: bible\n  version: 2.0\nbible:\n  id: \"  \"\n  abbr: X\n",
       "FormatException: bible.id is required for ormax 2.0"},
      {"ormax:\n  type: bible\nbible: x\n", "TypeError: bible must be a Map, got String"},
      {"ormax:\n  type: bible\nbooks: [1]\n", "TypeError: books must be a Map, got List"},
      {"ormax:\n  type: bible\nversification: 3\n", "TypeError: versification must be a Map, got int"},
      {"ormax:\n  type: bible\nversification:\n  remapping: [1]\n",
       "TypeError: versification.remapping must be a Map, got List"},
      {"ormax:\n  type: bible\nversification:\n  mapper_hints: x\n",
       "TypeError: versification.mapper_hints must be a Map, got String"},
      {"ormax:\n  type: bible\nversification:\n  mapper_hints:\n    splits: [1]\n",
       "TypeError: versification.mapper_hints.splits must be a Map, got List"},
      {"ormax:\n  type: bible\nbible:\n  year: \"1611\"\n", "FormatException: bible.year must be an integer"},
      {"ormax:\n  type: bible\nversification:\n  remapping:\n    0-5000000: 1\n",
       "FormatException: versification.remapping expands to more than 1000000 verse keys"},
      // Accepted shapes.
      {"ormax:\n  type: bible\nbible:\nbooks:\nversification:\n  remapping:\n  mapper_hints:\n    splits:\n      a: 1\n",
       "(no error)"},
  };
  for (const auto& c : cases) EXPECT_EQ(loadError(c.frontMatter), c.error) << c.frontMatter;
}

TEST(OrmaxBibleTest, BodyErrorsFailTheEdition) {
  // The number has 20 digits and does not fit 64 bits. The good verse before it does not rescue
  // the edition: one unreadable line fails the whole body.
  EXPECT_EQ(loadError(kHeader, "1:1:1 ok\n99999999999999999999:1:1 x\n"),
            "FormatException: Invalid number \"99999999999999999999\" in verse reference: 99999999999999999999:1:1");
  // Offsets of malformed bytes count from the start of the verse's text,
  // however much white space precedes them.
  EXPECT_EQ(loadError(kHeader, "1:1:1   \xff\n"), "FormatException: Invalid UTF-8 byte sequence at offset 2");
  // The offset runs across the lines of a verse: "A" is byte 0, the line break byte 1 and \xC3
  // byte 2. That byte needs a continuation byte after it, and \x28 is none.
  EXPECT_EQ(loadError(kHeader, "1:1:1 A\n\xC3\x28\n"), "FormatException: Invalid UTF-8 byte sequence at offset 2");
}

// Verse texts of a version-1.0 body, each as "<reference>=<text>".
std::vector<std::u16string> parsed(const std::string& body) {
  std::vector<std::u16string> out;
  for (const Verse& v : parseOrmaxBibleV1Content(body)) {
    std::u16string ref;
    // A reference holds only ASCII digits and colons, so widening it char by char is exact.
    for (char c : verseReferenceText(v.book, v.chapter, v.verse)) ref.push_back(static_cast<char16_t>(c));
    out.push_back(ref + u"=" + v.text);
  }
  return out;
}

TEST(OrmaxBibleV1BodyTest, LinesAndVerses) {
  using T = std::vector<std::u16string>;
  struct Case {
    std::string body;
    T verses;
  };
  // A verse given twice keeps its last text. The two characters \n inside a line become a line
  // break after the trimming, which is why one at the end survives while real blank space there
  // goes. Some literals are split, as in "\x80" "A", because a hex escape would otherwise swallow
  // the letter after it.
  const Case cases[] = {
      {"", T{}},
      {"\n\n  \n", T{}},
      {"1:1:1 In the beginning\n1:1:2 And the earth\n", T{u"1:1:1=In the beginning", u"1:1:2=And the earth"}},
      // Verses come out in verse-key order.
      {"2:1:1 B\n1:2:1 A2\n1:1:1 A1\n", T{u"1:1:1=A1", u"1:2:1=A2", u"2:1:1=B"}},
      // An indented verse line continues the previous verse.
      {"1:1:1 A\n 1:1:2 B\n", T{u"1:1:1=A\n 1:1:2 B"}},
      // Continuation lines keep their indentation; the whole text is trimmed.
      {"1:1:1   A\n   b\n\tc  \n", T{u"1:1:1=A\n   b\n\tc"}},
      // Blank lines inside add line breaks, blank lines at the end vanish.
      {"1:1:1 A\n\nB\n\n\n1:1:2 C\n", T{u"1:1:1=A\n\nB", u"1:1:2=C"}},
      // A verse still empty when the next opens is dropped; after a blank
      // line it is kept with an empty text.
      {"1:1:1 \n1:1:2 B\n", T{u"1:1:2=B"}},
      {"1:1:1 \n\n1:1:2 B\n", T{u"1:1:1=", u"1:1:2=B"}},
      // A final line ending makes no empty last line.
      {"1:1:1 \n", T{}},
      {"1:1:1 \n\n", T{u"1:1:1="}},
      {"1:1:1 A\n1:1:1 B\n", T{u"1:1:1=B"}},
      {"1:1:1 A\r\nb\r1:1:2 C\r\n", T{u"1:1:1=A\nb", u"1:1:2=C"}},
      {"01:001:1 A\n", T{u"1:1:1=A"}},
      {"1:1:1 \xE1\xBC\x90\xCE\xBD \xF0\x9F\x98\x80\n", T{u"1:1:1=\u1F10\u03BD \U0001F600"}},
      {"1:1:1 A\\nB\\n\n", T{u"1:1:1=A\nB\n"}},
      // Trimming takes white space beyond ASCII too, at either end.
      {"1:1:1 \xE3\x80\x80" "A B\xC2\xA0\n1:1:2 \xE2\x80\x9C" "C\xE2\x80\x9D \xE2\x80\xAF\n",
       T{u"1:1:1=A B", u"1:1:2=\u201C" "C\u201D"}},
      // A reference followed by a tab or a no-break space opens the verse.
      {"1:1:1\tIn the beginning\n1:1:2\xC2\xA0" "And\n", T{u"1:1:1=In the beginning", u"1:1:2=And"}},
      // A reference alone on its line opens a verse whose text follows.
      {"1:1:1\nIn the beginning\n1:1:2\nAnd\n", T{u"1:1:1=In the beginning", u"1:1:2=And"}},
      // Lines before the first verse belong to no verse.
      {"Preface\n\n1:1:1 Text\n", T{u"1:1:1=Text"}},
      // Not verse lines: continuation text.
      {"1:1:1 A\n1:1 B\n1:1:x C\n1:1:2:3 D\n1:1:2x E\n", T{u"1:1:1=A\n1:1 B\n1:1:x C\n1:1:2:3 D\n1:1:2x E"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.body), c.verses) << c.body;
}

TEST(OrmaxBibleV1BodyTest, MarkupAcrossLines) {
  // The digit 2 stands in its own literal so that it is not read as part of \xB6. The first marker
  // sets the paragraph level to 2, and the later one without a number does not lower it.
  const auto verses = parseOrmaxBibleV1Content(
      "1:1:1 {\xC2\xB6" "2}For God{&God The\n  Father.} so\n{\xC2\xB6}loved{&loved|2 past & done}\n");
  ASSERT_EQ(verses.size(), 1u);
  EXPECT_EQ(verses[0].text, u"For God so\nloved");
  EXPECT_EQ(verses[0].paragraphLevel, 2);
  // In a note, the text up to the first space is the key and the rest is the note. The note may
  // run over a line break and keeps its indentation, while the verse text closes up around it.
  EXPECT_EQ(verses[0].notes, (VerseNotes{{u"God", u"The\n  Father."}, {u"loved|2", u"past & done"}}));
}

class OrmaxBibleLookupTest : public ::testing::Test {
 protected:
  // Keys are book * 1000000 + chapter * 1000 + verse, so 1:1:3 is 1001003. The entries cover a
  // plain number, a quoted key, a range with a marker, two verses sent to the same key, and a
  // range without an end. Verse 1:1:6 has no entry. GoogleTest builds a new fixture for each test,
  // so merging notes in one does not reach the others.
  OrmaxBible bible_ = load(kHeader +
                               "versification:\n  remapping:\n    1001001: 2001001\n    \"1001002\": 7\n"
                               "    1001003: 2001002-2001003 {split}\n    1001004: 7\n    1001005: \"9-\"\n",
                           "1:1:1 a\n1:1:2 b\n1:1:3 c\n1:1:4 d\n1:1:5 e\n1:1:6 f\n1:2:1 g\n");
};

TEST_F(OrmaxBibleLookupTest, FindsVersesByReferenceAndKey) {
  ASSERT_NE(bible_.getVerse("1:1:2"), nullptr);
  EXPECT_EQ(bible_.getVerse("1:1:2")->text, u"b");
  // Spaces around the parts are accepted. References with a missing or non-numeric part give null,
  // the same answer as for a verse that does not exist.
  EXPECT_EQ(bible_.getVerse(" 1 : 1 : 3 ")->text, u"c");
  EXPECT_EQ(bible_.getVerse("1:1"), nullptr);
  EXPECT_EQ(bible_.getVerse("1:x:1"), nullptr);
  EXPECT_EQ(bible_.getVerse("1:1:9"), nullptr);
  EXPECT_EQ(bible_.getVerseByReference(1, 2, 1)->text, u"g");
  EXPECT_EQ(bible_.getVerseByInternalKey(1001006)->text, u"f");
  EXPECT_EQ(bible_.getVerseByInternalKey(1001007), nullptr);
  std::vector<std::u16string> chapter;
  for (const Verse* v : bible_.getVerses(1, 1)) chapter.push_back(v->text);
  EXPECT_EQ(chapter, (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e", u"f"}));
  EXPECT_EQ(bible_.getVerses(1, 2).size(), 1u);
  EXPECT_TRUE(bible_.getVerses(1, 3).empty());
  // A chapter that cannot exist gives an empty list, not an error.
  EXPECT_TRUE(bible_.getVerses(1, -1).empty());
  EXPECT_TRUE(bible_.getVerses(2, 1).empty());
}

TEST_F(OrmaxBibleLookupTest, UnifiedKeys) {
  using K = std::vector<std::int64_t>;
  auto keys = [&](const char* ref) { return bible_.unifiedKeysForVerse(*bible_.getVerse(ref)); };
  // A key written as a number and one written as quoted text both map.
  EXPECT_EQ(keys("1:1:1"), K{2001001});
  EXPECT_EQ(keys("1:1:2"), K{7});
  EXPECT_EQ(keys("1:1:3"), (K{2001002, 2001003}));
  // "9-" yields no keys. The entry still counts as a remapping, so the verse does not fall back to
  // its own key as 1:1:6 does.
  EXPECT_EQ(keys("1:1:5"), K{});
  EXPECT_EQ(keys("1:1:6"), K{1001006});
  // A verse this edition lacks keeps its own key.
  EXPECT_EQ(bible_.unifiedKeysForVerse(Verse{.book = 5, .chapter = 1, .verse = 1}), K{5001001});

  std::vector<std::u16string> covering;
  for (const Verse* v : bible_.versesCoveringUKey(7)) covering.push_back(v->text);
  // Verses 1:1:2 and 1:1:4 are both mapped to 7 and come back in verse order. The single look-up
  // below returns the first of them.
  EXPECT_EQ(covering, (std::vector<std::u16string>{u"b", u"d"}));
  EXPECT_EQ(bible_.getVerseByUKey(7)->text, u"b");
  EXPECT_EQ(bible_.getVerseByUKey(2001003)->text, u"c");
  // Verse 1:1:1 was mapped away to 2001001, so its own key no longer leads to it as a unified key.
  EXPECT_EQ(bible_.getVerseByUKey(1001001), nullptr);
  EXPECT_EQ(bible_.getVerseByUKey(1001006)->text, u"f");
  EXPECT_TRUE(bible_.versesCoveringUKey(42).empty());
}

TEST_F(OrmaxBibleLookupTest, MergesNotesIntoAVerse) {
  // The result says whether the verse was found, so an unknown key adds nothing and returns false.
  EXPECT_TRUE(bible_.mergeVerseNotes(1001001, VerseNotes{{u"a", u"First"}}));
  EXPECT_TRUE(bible_.mergeVerseNotes(1001001, VerseNotes{{u"", u"Start"}, {u"a", u"Second"}}));
  EXPECT_FALSE(bible_.mergeVerseNotes(9001001, VerseNotes{{u"a", u"x"}}));
  // Merging "a" again replaces its text but keeps its place; the new empty key goes to the end.
  // The order of the notes is therefore the order in which their keys first came.
  EXPECT_EQ(bible_.getVerse("1:1:1")->notes, (VerseNotes{{u"a", u"Second"}, {u"", u"Start"}}));
}

TEST(OrmaxBibleTest, ChaptersWithOutOfRangeVerseNumbers) {
  // Verse 1500 of chapter 1 shares its key range with chapter 2; the verses
  // of a chapter are still found by their numbers.
  const OrmaxBible bible = load(kHeader, "1:1:1 a\n1:1:1500 b\n1:2:1 c\n");
  // Verse 1:1:1500 has the key 1002500, which sorts after 1:2:1 with 1002001. Picking a chapter by
  // key range alone would lose it from chapter 1 and add it to chapter 2.
  std::vector<std::u16string> one;
  for (const Verse* v : bible.getVerses(1, 1)) one.push_back(v->text);
  EXPECT_EQ(one, (std::vector<std::u16string>{u"a", u"b"}));
  ASSERT_EQ(bible.getVerses(1, 2).size(), 1u);
  EXPECT_EQ(bible.getVerses(1, 2)[0]->text, u"c");
}

// An edition made from the front matter of kHeader whose body, when read,
// is `body` (or the error it throws), counting the reads.
struct LaterEdition {
  // The read callback holds a pointer to this object, so the object must stay where it was made.
  // The atomic member makes it impossible to copy or move. The count is declared before the
  // edition, so it is ready before the callback can run.
  explicit LaterEdition(std::string body)
      : bible(OrmaxBible::fromFrontMatter(OrmaxReader::parse("---\n" + kHeader + "---\n"), [this, body] {
          // Counted before loading, so a read that throws is counted as well.
          ++reads;
          return load(kHeader, body);
        })) {}

  std::atomic<int> reads{0};
  OrmaxBible bible;
};

TEST(OrmaxBibleLaterBodyTest, TheFrontMatterIsCheckedAtOnceAndTheBodyReadOnFirstNeed) {
  LaterEdition later("1:1:1 a\n1:1:2 b\n");
  EXPECT_EQ(later.bible.meta().editionKey(), "TST");
  EXPECT_EQ(later.bible.bodyVersion(), "1.0");
  // Making the edition and asking for its metadata and version must not touch the body.
  EXPECT_EQ(later.reads, 0);
  EXPECT_FALSE(later.bible.bodyIsLoaded());
  EXPECT_FALSE(later.bible.bodyWasRead());
  ASSERT_NE(later.bible.getVerse("1:1:2"), nullptr);
  EXPECT_EQ(later.bible.getVerse("1:1:2")->text, u"b");
  // Two look-ups, one read: the first one loads the body and the edition keeps it.
  EXPECT_EQ(later.reads, 1);
  EXPECT_TRUE(later.bible.bodyIsLoaded());
  EXPECT_EQ(later.bible.bodyError(), nullptr);

  // The same errors as a whole read for the front matter, at once.
  bool read = false;
  try {
    (void)OrmaxBible::fromFrontMatter(OrmaxReader::parse("---\normax:\n  type: bible\n  version: 2.0\n---\n"),
                                      [&read] {
                                        read = true;
                                        return load(kHeader, "");
                                      });
    // Reached only when no error is thrown; without it a version that accepts the front matter
    // would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const FormatException& e) {
    EXPECT_EQ(e.displayText(), "FormatException: bible.id is required for ormax 2.0");
  }
  // The front matter is refused before the callback is called, so a bad header costs no read of
  // the body.
  EXPECT_FALSE(read);
}

TEST(OrmaxBibleLaterBodyTest, ConcurrentFirstNeedsShareOneRead) {
  LaterEdition later("1:1:1 a\n1:1:2 b\n1:1:3 c\n");
  const OrmaxBible& bible = later.bible;
  constexpr int kThreads = 8;
  // Each thread writes only to its own slot here and in the leases, so neither list needs a lock.
  // They are read after the join.
  std::vector<const std::vector<Verse>*> seen(kThreads);
  // Held to the end, so that every need overlaps the others: a lease dropped
  // before the rest ask frees the body, and the next need reads it again.
  std::vector<std::shared_ptr<const OrmaxBible>> leases(kThreads);
  // The threads spin on this flag so that they ask for the body at nearly the same moment, instead
  // of one finishing before the next has started.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Of the eight threads, 1, 4 and 7 begin with a look-up and 2 and 5 with a lease; 0, 3 and 6
    // go straight to the verses.
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // Every kind of first need: the verses, a look-up, a lease.
      if (i % 3 == 1) (void)bible.getVerseByReference(1, 1, 1);
      if (i % 3 == 2) leases[static_cast<std::size_t>(i)] = bible.leaseBody();
      seen[static_cast<std::size_t>(i)] = &bible.allVerses();
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(later.reads, 1);
  // The addresses are compared, not the contents: equal copies would mean that the body was held
  // more than once.
  for (const auto* verses : seen) EXPECT_EQ(verses, seen.front());
  EXPECT_EQ(bible.allVerses().size(), 3u);
}

TEST(OrmaxBibleLaterBodyTest, ALeaseReadsTheBodyForAsLongAsItIsHeld) {
  LaterEdition later("1:1:1 a\n1:1:2 b\n");
  const OrmaxBible& bible = later.bible;
  {
    // The inner block ends both leases before the checks that follow it, which need to see what
    // the edition keeps by itself.
    const std::shared_ptr<const OrmaxBible> lease = bible.leaseBody();
    const std::shared_ptr<const OrmaxBible> second = bible.leaseBody();
    EXPECT_EQ(later.reads, 1) << "leases held together share one read";
    EXPECT_EQ(&lease->allVerses(), &second->allVerses());
    EXPECT_EQ(lease->meta().editionKey(), "TST");
    EXPECT_EQ(lease->getVerse("1:1:1")->text, u"a");
    EXPECT_FALSE(bible.bodyIsLoaded()) << "a lease keeps nothing for the edition";
    EXPECT_TRUE(bible.bodyWasRead());

    // A need of the body meanwhile keeps the body the leases read.
    EXPECT_EQ(&bible.allVerses(), &lease->allVerses());
    EXPECT_EQ(later.reads, 1);
  }
  // The call to allVerses() inside the block made the edition keep the body, so it outlives the
  // leases without another read.
  EXPECT_TRUE(bible.bodyIsLoaded());
  EXPECT_EQ(bible.leaseBody().get(), &bible) << "a loaded edition lends itself";

  // Each returned lease is dropped at the end of its statement. No one holds the body in between,
  // so the second lease has to read it again.
  LaterEdition dropped("1:1:1 a\n");
  (void)dropped.bible.leaseBody();
  (void)dropped.bible.leaseBody();
  EXPECT_EQ(dropped.reads, 2) << "a lease let go frees its body";
  EXPECT_FALSE(dropped.bible.bodyIsLoaded());
}

TEST(OrmaxBibleLaterBodyTest, ABodyThatFailsToReadLeavesNoVersesAndItsError) {
  // The first need can keep the body or only borrow it. Both ways must leave the same error and
  // the same empty edition behind.
  struct Case {
    const char* name;
    std::function<void(const OrmaxBible&)> firstNeed;
  };
  const Case cases[] = {
      {"kept", [](const OrmaxBible& bible) { (void)bible.allVerses(); }},
      {"leased",
       [](const OrmaxBible& bible) {
         const std::shared_ptr<const OrmaxBible> lease = bible.leaseBody();
         EXPECT_TRUE(lease->allVerses().empty());
         EXPECT_NE(lease->bodyError(), nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first verse is good, but a failed read gives no partial result: the checks below expect
    // that verse to be missing too.
    LaterEdition later("1:1:1 ok\n99999999999999999999:1:1 x\n");
    c.firstNeed(later.bible);
    // The look-ups themselves do not throw; the error is stored, and a caller who wants to know
    // must ask for it. It is rethrown below to reach its text.
    ASSERT_NE(later.bible.bodyError(), nullptr);
    try {
      std::rethrow_exception(later.bible.bodyError());
    } catch (const FormatException& e) {
      EXPECT_EQ(e.displayText(),
                "FormatException: Invalid number \"99999999999999999999\" in verse reference: 99999999999999999999:1:1");
    }
    EXPECT_TRUE(later.bible.allVerses().empty());
    EXPECT_EQ(later.bible.getVerse("1:1:1"), nullptr);
    EXPECT_TRUE(later.bible.getVerses(1, 1).empty());
    EXPECT_TRUE(later.bible.leaseBody()->allVerses().empty());
    // The failure is remembered even when the first need was a lease, whose body would otherwise
    // be freed and read again.
    EXPECT_EQ(later.reads, 1) << "a failed read is not tried again";
  }
}

TEST(OrmaxBibleLaterBodyTest, NotesMergeOnlyIntoAnEditionReadWhole) {
  LaterEdition later("1:1:1 a\n");
  // The verse exists in the body, but an edition with a later body refuses the notes. The check
  // below confirms that none were added once the body is read.
  EXPECT_FALSE(later.bible.mergeVerseNotes(1001001, VerseNotes{{u"a", u"x"}}));
  EXPECT_TRUE(later.bible.getVerse("1:1:1")->notes.empty());

  // A copy shares the body it was read with until notes are merged into it.
  const OrmaxBible original = load(kHeader, "1:1:1 a\n");
  // Copying the edition does not copy the verses. The first merge has to give the copy a body of
  // its own, or the note would show up in the original too, which the last check rules out.
  OrmaxBible copy = original;
  EXPECT_TRUE(copy.mergeVerseNotes(1001001, VerseNotes{{u"a", u"x"}}));
  EXPECT_EQ(copy.getVerse("1:1:1")->notes, (VerseNotes{{u"a", u"x"}}));
  EXPECT_TRUE(original.getVerse("1:1:1")->notes.empty());
}

}  // namespace
}  // namespace lumenar
