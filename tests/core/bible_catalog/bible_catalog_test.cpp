/*
 * Checks how a folder of .ormax files becomes a BibleCatalog: files are told apart by the type in
 * their front matter, read as editions, book tables or note sets, and combined in sorted path
 * order, with a load issue rather than an exception for a file that fails. Small builder functions
 * make the documents, which the tests write to a temporary folder and load. Order matters when
 * files meet: the first edition of a key wins, while a later note replaces an earlier one on the
 * same words. Other tests compare bodies read at load with bodies read on first use, and check
 * that lists derived for an edition are shared between copies and threads.
 */
#include "core/bible_catalog/bible_catalog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/bible_catalog/default_book_table.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_test_support.h"
#include "core/base/utf16.h"
#include "core/reader/note_placement.h"
#include "core/state/state_error.h"
#include "core/base/manual_event_loop.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::writeBytes;

// The fields land directly under "bible:", so they must be indented by two spaces and end in a
// newline. The extra text follows at top level and can open a section of its own, such as
// "books:". With "  abbr: B\n" and the body "1:1:1 ok\n" the file ends in "bible:", "  abbr: B",
// "---", "1:1:1 ok".
std::string bible1(const std::string& bibleFields, const std::string& body, const std::string& extra = "") {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n" + bibleFields + extra + "---\n" + body;
}

// The list of books belongs in the body, after the closing fence; the header holds only an
// optional front matter section, such as the testaments, and may be empty.
std::string booksDoc(const std::string& header, const std::string& body) {
  return "---\normax:\n  type: bible-books\n  version: 1.0\n" + header + "---\n" + body;
}

// The target is compared with the edition's catalog key, which is the id where one is given and
// the abbr otherwise. It is pasted in as raw YAML, so a caller wanting an empty target has to pass
// the two quote characters.
std::string notesDoc(const std::string& abbr, const std::string& body) {
  return "---\normax:\n  type: bible-notes\n  version: 1.0\nbible-notes:\n  bible.abbr: " + abbr + "\n---\n" + body;
}

// Keeps the catalog's own order, so a comparison with a list checks the order of the issues as
// well as their texts.
std::vector<std::string> messages(const BibleCatalog& catalog) {
  std::vector<std::string> out;
  for (const auto& issue : catalog.loadIssues()) out.push_back(issue.message);
  return out;
}

// Nothing follows the quoted path in an issue, so the result can be compared with a whole message.
std::string quoted(const std::string& prefix, const fs::path& path) { return prefix + "\"" + path.string() + "\""; }

TEST(BibleCatalogTest, MissingOrEmptyFolderGivesEmptyCatalog) {
  TempFolder dir;
  const BibleCatalog missing = BibleCatalog::loadFromBiblesDirectoryNow(dir / "absent");
  EXPECT_TRUE(missing.editionIds().empty());
  EXPECT_TRUE(missing.loadIssues().empty());
  EXPECT_EQ(missing.firstOrNull(), nullptr);
  EXPECT_FALSE(fs::exists(dir / "absent"));  // never created

  const BibleCatalog empty = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_TRUE(empty.editionIds().empty());
  EXPECT_TRUE(empty.loadIssues().empty());
  EXPECT_TRUE(empty.booksByStem().empty());

  // A file where the folder should be is no folder either.
  writeBytes(dir / "plain", "x");
  EXPECT_TRUE(BibleCatalog::loadFromBiblesDirectoryNow(dir / "plain").loadIssues().empty());

  // A default-constructed catalog answers these lookups with null or an empty object, so no caller
  // has to test for a loaded catalog first.
  const BibleCatalog none;
  EXPECT_EQ(none.firstOrNull(), nullptr);
  EXPECT_EQ(none.byAbbr("kjv"), nullptr);
  EXPECT_TRUE(none.bookTableFor("kjv").empty());
  EXPECT_TRUE(none.readableCanonFor("kjv").isEmpty());
}

// A folder of every kind of document, good and bad, loads every good one and
// reports each bad one once, in the documented order.
TEST(BibleCatalogTest, MixedFolderLoadsGoodFilesAndReportsBadOnes) {
  TempFolder dir;
  // The id and the abbr differ in case only, which shows which of them becomes the key: the id,
  // "kjv".
  writeBytes(dir / "bible.en.kjv.ormax",
             bible1("  id: kjv\n  abbr: KJV\n  language: en\n",
                    "1:1:1 In the beginning God created the heaven and the earth.\n"
                    "1:1:2 And the earth was without form.\n43:3:16 For God so loved the world.\n"));
  fs::copy_file(fs::path(LUMENAR_TEST_DATA_DIR) / "bible_catalog/sample_v2.ormax", dir / "bible.en.sample.ormax");
  writeBytes(dir / "bible-books.fr.ormax",
             booksDoc("bible-books:\n  testaments:\n    - id: ot\n      name: AT\n",
                      "books:\n  - uid: 1\n    name: Genèse\n    sort_order: 1\n    testament: ot\n"));
  // An empty header means no testaments, so "en" appears among the books by stem but not among the
  // testaments by stem.
  writeBytes(dir / "bible-books.en.ormax", booksDoc("", "books:\n  - uid: 43\n    name: Gospel of John\n    sort_order: 43\n"));
  // No verse 99:1:1 exists in the edition, so that note is dropped without an issue.
  writeBytes(dir / "notes.kjv.ormax", notesDoc("kjv", "1:1:1 {&God Elohim.}\n99:1:1 {&x dropped}\n"));

  // Bad files, one of each failure.
  writeBytes(dir / "a-no-fence.ormax", "no front matter here\n");
  // The byte \xff never occurs in UTF-8. Here it stands in the front matter, so the file's kind
  // cannot be found out and the issue says "classify"; in bible.bad-body.ormax below the front
  // matter reads, so the issue can say that a Bible failed.
  writeBytes(dir / "a-bad-utf8.ormax", "---\ntitle: \"\xff\"\n---\n");
  writeBytes(dir / "a-type-number.ormax", "---\normax:\n  type: 3\n---\n");
  writeBytes(dir / "bible.bad-version.ormax", "---\normax:\n  type: bible\n  version: 3\n---\n");
  writeBytes(dir / "bible.bad-body.ormax",
             "---\normax:\n  type: bible\nbible:\n  abbr: BAD\n---\n1:1:1 ok\n1:1:2 \xc3\x28\n");
  // The open bracket makes the list invalid YAML. The stem "de" is what gets this file considered
  // as a book table at all.
  writeBytes(dir / "bible-books.de.ormax", booksDoc("", "books: [unclosed\n"));
  writeBytes(dir / "notes.bad.ormax", "---\normax:\n  type: bible-notes\n  version: 2\n---\n");

  // Not considered, or skipped silently.
  writeBytes(dir / "notes.ORMAX", notesDoc("kjv", "1:1:1 {&God Upper case.}\n"));
  // A type the catalog has no use for is no failure, and neither is front matter without a type,
  // as in the next file.
  writeBytes(dir / "x.ormax", "---\normax:\n  type: data\n---\n");
  writeBytes(dir / "untyped.ormax", "---\ntitle: x\n---\n");
  // The same broken list as in bible-books.de.ormax raises no issue here, because a name without a
  // stem is passed over.
  writeBytes(dir / "bible-books.ormax", booksDoc("", "books: [unclosed\n"));
  // The ending alone is not enough: a folder, and below it a link whose target does not exist, are
  // skipped without an issue.
  fs::create_directory(dir / "folder.ormax");
  fs::create_symlink(dir / "missing-target", dir / "broken.ormax");

  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());

  EXPECT_EQ(catalog.editionIds(), (std::vector<std::string>{"kjv", "sample"}));
  // From the front matter alone, a broken body still names its edition.
  EXPECT_EQ(BibleCatalog::readEditionIdentities(dir.path()),
            (std::vector<BibleEditionIdentity>{{"BAD", ""}, {"kjv", "en"}, {"sample", "en"}}));
  ASSERT_NE(catalog.byAbbr("kjv"), nullptr);
  EXPECT_EQ(catalog.byAbbr("kjv")->bodyVersion(), "1.0");
  EXPECT_EQ(catalog.byAbbr("sample")->bodyVersion(), "2.0");
  EXPECT_EQ(catalog.byAbbr("KJV"), nullptr);  // keys are case-sensitive
  EXPECT_EQ(catalog.firstOrNull(), catalog.byAbbr("kjv"));
  const auto all = catalog.biblesByKey();
  // Must stop the test on failure, since the second entry is indexed right after.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].first, "sample");
  EXPECT_EQ(all[1].second, catalog.byAbbr("sample"));

  ASSERT_EQ(catalog.booksByStem().size(), 2u);
  EXPECT_EQ(catalog.booksByStem()[0].first, "en");  // sorted path order
  EXPECT_EQ(catalog.booksByStem()[1].first, "fr");
  EXPECT_EQ(catalog.booksByStem()[1].second[0].name, "Genèse");
  ASSERT_EQ(catalog.testamentsByStem().size(), 1u);
  EXPECT_EQ(catalog.testamentsByStem()[0].first, "fr");

  const Verse* verse = catalog.byAbbr("kjv")->getVerseByReference(1, 1, 1);
  ASSERT_NE(verse, nullptr);
  // In "{&God Elohim.}" the word after the ampersand is the key and the rest is the note, so
  // looking up "God" gives "Elohim.".
  ASSERT_NE(verse->notes.find(u"God"), nullptr);
  EXPECT_EQ(*verse->notes.find(u"God"), u"Elohim.");

  // Classification issues come first, in listing order (which the file
  // system decides), then the others in sorted path order.
  auto issues = messages(catalog);
  // Checked before sorting, because begin() + 3 would run past the end of a shorter list.
  ASSERT_EQ(issues.size(), 7u);
  // Only the first three are sorted. The other four must already stand in path order, and sorting
  // the whole list would hide a mistake there.
  std::sort(issues.begin(), issues.begin() + 3);
  EXPECT_EQ(issues, (std::vector<std::string>{
                        quoted("Failed to classify ormax at ", dir / "a-bad-utf8.ormax"),
                        quoted("Failed to classify ormax at ", dir / "a-no-fence.ormax"),
                        quoted("Failed to classify ormax at ", dir / "a-type-number.ormax"),
                        quoted("Failed to load bible-books at ", dir / "bible-books.de.ormax"),
                        quoted("Failed to load Bible at ", dir / "bible.bad-body.ormax"),
                        quoted("Failed to load Bible at ", dir / "bible.bad-version.ormax"),
                        quoted("Failed to load bible-notes at ", dir / "notes.bad.ormax"),
                    }));
}

TEST(BibleCatalogTest, IssueTextsCarryPathOnly) {
  TempFolder dir;
  // Version 7 is refused, yet neither the number nor the reason may show up in the message.
  writeBytes(dir / "bible.en.x.ormax", "---\normax:\n  type: bible\n  version: 7\n---\n");
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  ASSERT_EQ(catalog.loadIssues().size(), 1u);
  EXPECT_EQ(catalog.loadIssues()[0].message, "Failed to load Bible at \"" + dir.path("bible.en.x.ormax") + "\"");
}

TEST(BibleCatalogTest, LinksToFilesCountAndIssuesNameTheListedPath) {
  TempFolder dir;
  fs::create_directory(dir / "store");
  // The name that counts is the link's: this target ends in .txt and lies in a subfolder, but its
  // edition loads through linked.ormax.
  writeBytes(dir / "store/real.txt", bible1("  abbr: LNK\n", "1:1:1 Linked.\n"));
  fs::create_symlink(dir / "store/real.txt", dir / "linked.ormax");
  // A link to a folder is no file either, so it gives neither an edition nor an issue, whatever
  // its ending.
  fs::create_directory_symlink(dir / "store", dir / "dirlink.ormax");
  // A plain number where a map of fields is expected makes the edition fail after it was
  // classified as a Bible. The issue then names bad-link.ormax, not this target.
  writeBytes(dir / "store/bad.txt", "---\normax:\n  type: bible\nbible: 3\n---\n");
  fs::create_symlink(dir / "store/bad.txt", dir / "bad-link.ormax");

  // A pipe would block a read forever; it is no file to classify.
  ASSERT_EQ(::mkfifo((dir / "pipe.ormax").c_str(), 0600), 0);

  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_EQ(catalog.editionIds(), std::vector<std::string>{"LNK"});
  EXPECT_EQ(messages(catalog), std::vector<std::string>{quoted("Failed to load Bible at ", dir / "bad-link.ormax")});

  // A folder path given with a trailing slash names files without doubling it.
  const BibleCatalog slashed = BibleCatalog::loadFromBiblesDirectoryNow(dir.path() + "/");
  EXPECT_EQ(messages(slashed), messages(catalog));
}

TEST(BibleCatalogTest, FirstEditionOfAKeyWinsAndBlankIdFallsBackToAbbr) {
  TempFolder dir;
  // Trimming turns this id into "same", the key that a.ormax also uses. The file is written first
  // but sorts second, so the text served is "From a.".
  writeBytes(dir / "b.ormax", bible1("  id: \" same \"\n  abbr: B\n", "1:1:1 From b.\n"));
  writeBytes(dir / "a.ormax", bible1("  id: same\n  abbr: A\n", "1:1:1 From a.\n"));
  // Trimmed, this id is empty, so the key becomes the abbr, "CCC".
  writeBytes(dir / "c.ormax", bible1("  id: \"  \"\n  abbr: CCC\n", "1:1:1 From c.\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_EQ(catalog.editionIds(), (std::vector<std::string>{"same", "CCC"}));
  EXPECT_EQ(BibleCatalog::readEditionIdentities(dir.path()),
            (std::vector<BibleEditionIdentity>{{"same", ""}, {"CCC", ""}}));
  EXPECT_EQ(catalog.byAbbr("same")->allVerses()[0].text, u"From a.");
  // A key taken twice is not an error: the later file is left out without an issue.
  EXPECT_TRUE(catalog.loadIssues().empty());
}

TEST(BibleCatalogTest, ManyFilesReadTogetherKeepPathOrderForEditionsAndIssues) {
  // More editions than files read at once, broken ones between good ones, a
  // key taken twice, and note sets of which one is broken: the outcome is
  // that of reading the files one after another in path order.
  TempFolder dir;
  for (const std::string stem : {"b01", "b02", "b03", "b04", "b05", "b06", "b07", "b08", "b09"}) {
    // These two fail on their version, and b08 below takes the key of b02. Of nine files that
    // leaves 9 - 2 - 1 = 6 editions.
    if (stem == "b03" || stem == "b07") {
      writeBytes(dir / (stem + ".ormax"), "---\normax:\n  type: bible\n  version: 3\n---\n");
      continue;
    }
    const std::string abbr = stem == "b08" ? "b02" : stem;
    writeBytes(dir / (stem + ".ormax"), bible1("  abbr: " + abbr + "\n", "1:1:1 In the beginning " + stem + ".\n"));
  }
  writeBytes(dir / "n1.ormax", notesDoc("b05", "1:1:1 {&beginning Note of b05.}\n"));
  writeBytes(dir / "n2.ormax", "---\normax:\n  type: bible-notes\n  version: 2\n---\n");
  writeBytes(dir / "n3.ormax", notesDoc("b09", "1:1:1 {&beginning Note of b09.}\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_EQ(catalog.editionIds(), (std::vector<std::string>{"b01", "b02", "b04", "b05", "b06", "b09"}));
  // The text of b02 and not of b08: the path decides who keeps the key, not which read finishes
  // first.
  EXPECT_EQ(catalog.byAbbr("b02")->allVerses()[0].text, u"In the beginning b02.");
  EXPECT_EQ(messages(catalog), (std::vector<std::string>{quoted("Failed to load Bible at ", dir / "b03.ormax"),
                                                         quoted("Failed to load Bible at ", dir / "b07.ormax"),
                                                         quoted("Failed to load bible-notes at ", dir / "n2.ormax")}));
  // The note sets stand on either side of the broken n2.ormax, so a failure between them must
  // neither stop the later one nor shift it to another edition.
  for (const std::string key : {"b05", "b09"}) {
    const VerseNotes& notes = catalog.byAbbr(key)->getVerseByReference(1, 1, 1)->notes;
    ASSERT_EQ(notes.size(), 1u) << key;
    EXPECT_EQ(*notes.find(u"beginning"), utf8ToUtf16("Note of " + key + ".")) << key;
  }
}

TEST(BibleCatalogTest, NoteSetsMergeInPathOrder) {
  TempFolder dir;
  writeBytes(dir / "bible.kjv.ormax", bible1("  abbr: kjv\n", "1:1:1 In the beginning God created.\n"));
  // Traced for 1:1:1: this set gives God "First." and beginning "Kept."; the next one replaces God
  // with "Second.". The sets after it aim at KJV, an empty key and nrsv, none of which is a loaded
  // key, so two notes remain.
  writeBytes(dir / "notes.1.ormax", notesDoc("kjv", "1:1:1 {&God First.} {&beginning Kept.}\n"));
  writeBytes(dir / "notes.2.ormax", notesDoc("kjv", "1:1:1 {&God Second.}\n1:1:9 {&x No such verse.}\n"));
  writeBytes(dir / "notes.3.ormax", notesDoc("KJV", "1:1:1 {&God Other case.}\n"));
  writeBytes(dir / "notes.4.ormax", notesDoc("\"\"", "1:1:1 {&God No target.}\n"));
  writeBytes(dir / "notes.5.ormax", notesDoc("nrsv", "1:1:1 {&God Not loaded.}\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  // Notes that find no verse, and whole sets that find no edition, are dropped without an issue.
  EXPECT_TRUE(catalog.loadIssues().empty());
  const VerseNotes& notes = catalog.byAbbr("kjv")->getVerseByReference(1, 1, 1)->notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(*notes.find(u"God"), u"Second.");
  EXPECT_EQ(*notes.find(u"beginning"), u"Kept.");
  // The note on 1:1:9 must not have brought a verse into being.
  EXPECT_EQ(catalog.byAbbr("kjv")->allVerses().size(), 1u);
}

// The version-2.0 sample edition with two note sets: footnoted verses, a
// note replaced by the later set, a verse with a note and no footnote.
void layOutSampleV2WithNoteSets(const TempFolder& dir) {
  fs::copy_file(fs::path(LUMENAR_TEST_DATA_DIR) / "bible_catalog/sample_v2.ormax", dir / "bible.sample.ormax");
  // For 1:1:1 this adds two notes, and the second set only replaces the text for "heavens". With
  // the one footnote the verse already has, that makes 1 + 2 = 3 notes, not 4.
  writeBytes(dir / "notes.1.ormax",
             notesDoc("sample", "1:1:1 {&God A <i>study</i> note.} {&heavens Sky.}\n1:1:4 {&light _Or_ day.}\n"));
  writeBytes(dir / "notes.2.ormax", notesDoc("sample", "1:1:1 {&heavens The sky above.}\n"));
}

// A version-2.0 verse draws its footnotes' popovers from its scripture
// notes, paired one to one with its notes: merged notes keep that pairing,
// so footnotes and merged notes both read as they should.
TEST(BibleCatalogTest, NoteSetsMergeIntoVersion2Editions) {
  TempFolder dir;
  layOutSampleV2WithNoteSets(dir);
  // Read straight from the file, outside any catalog, so no note set is merged in; this is the
  // state to compare with.
  const OrmaxBible original = OrmaxBible::fromReader(
      OrmaxReader::fromFile(fs::path(LUMENAR_TEST_DATA_DIR) / "bible_catalog/sample_v2.ormax"));
  const Verse& before = *original.getVerseByReference(1, 1, 1);
  ASSERT_EQ(before.scriptureNotes.size(), 1u);

  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_TRUE(catalog.loadIssues().empty());
  const Verse& verse = *catalog.byAbbr("sample")->getVerseByReference(1, 1, 1);
  ASSERT_EQ(verse.notes.size(), 3u);
  // As many as the notes: each merged note gets a scripture note of its own, and the verse's
  // original footnote stays at index 0.
  ASSERT_EQ(verse.scriptureNotes.size(), 3u);
  EXPECT_EQ(verse.scriptureNotes[0], before.scriptureNotes[0]);
  EXPECT_EQ(*verse.notes.find(u"heavens"), u"The sky above.");

  const auto placed = placeVerseNotes(verse.notes, verse.text, verse.scriptureNotes);
  ASSERT_EQ(placed.size(), 3u);
  for (const PlacedNote& note : placed) {
    // The original footnote is recognised by its text. Its runs must still come from its scripture
    // note, while a merged note must look as its own markup says, for instance "<i>study</i>" in
    // the note on "God".
    if (note.text == before.notes.entries()[0].second) {
      EXPECT_EQ(note.runs, noteRunsFromScriptureNote(before.scriptureNotes[0]));
    } else {
      EXPECT_EQ(note.runs, noteRunsFromLegacyMarkup(note.text)) << utf16ToUtf8(note.text);
    }
  }

  // A verse without footnotes simply gains the notes.
  const Verse& plain = *catalog.byAbbr("sample")->getVerseByReference(1, 1, 4);
  // The markup "_Or_" stays in the text as written. There is no footnote to pair with, so the
  // scripture notes stay empty instead of growing with the notes.
  EXPECT_EQ(plain.notes, (VerseNotes{{u"light", u"_Or_ day."}}));
  EXPECT_TRUE(plain.scriptureNotes.empty());
}

// Read on first use, a load lists every edition whose front matter reads;
// the check of the bodies then gives what the load that reads them gives.
TEST(BibleCatalogTest, BodiesReadOnFirstUseGiveTheSameCatalogOnceChecked) {
  TempFolder dir;
  writeBytes(dir / "bible.a.ormax", bible1("  abbr: A\n", "1:1:1 In the beginning God created.\n"));
  writeBytes(dir / "bible.b.ormax", bible1("  abbr: B\n", "1:1:1 ok\n1:1:2 \xc3\x28\n"));
  // The version stands in the front matter, so this file fails in both ways of loading, even where
  // no body is read.
  writeBytes(dir / "bible.c.ormax", "---\normax:\n  type: bible\n  version: 3\n---\n1:1:1 x\n");
  // Serves B once the first file of that key turns out broken.
  writeBytes(dir / "bible.d.ormax", bible1("  abbr: B\n", "1:1:1 The second file of B.\n"));
  // The book number has twenty digits, more than a 64-bit integer can hold, so this body fails
  // although its bytes are valid UTF-8.
  writeBytes(dir / "bible.e.ormax", bible1("  abbr: E\n", "1:1:1 ok\n99999999999999999999:1:1 x\n"));
  // Passed over for its key, and broken all the same.
  writeBytes(dir / "bible.f.ormax", bible1("  abbr: A\n", "1:1:1 \xff\n"));
  writeBytes(dir / "notes.a.ormax", notesDoc("A", "1:1:1 {&God Elohim.}\n"));
  writeBytes(dir / "notes.b.ormax", notesDoc("B", "1:1:1 {&second Of the file that serves B.}\n"));
  writeBytes(dir / "notes.bad.ormax", "---\normax:\n  type: bible-notes\n  version: 2\n---\n");

  const BibleCatalog whole = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  // B is served by bible.d.ormax, since bible.b.ormax is broken. E has no second file and drops
  // out.
  EXPECT_EQ(whole.editionIds(), (std::vector<std::string>{"A", "B"}));
  // The list includes bible.f.ormax: a file whose key is already taken has its body checked and
  // reported all the same.
  EXPECT_EQ(messages(whole), (std::vector<std::string>{
                                 quoted("Failed to load Bible at ", dir / "bible.b.ormax"),
                                 quoted("Failed to load Bible at ", dir / "bible.c.ormax"),
                                 quoted("Failed to load Bible at ", dir / "bible.e.ormax"),
                                 quoted("Failed to load Bible at ", dir / "bible.f.ormax"),
                                 quoted("Failed to load bible-notes at ", dir / "notes.bad.ormax"),
                             }));
  for (const auto& [key, bible] : whole.biblesByKey()) EXPECT_TRUE(bible->bodyIsLoaded()) << key;

  const BibleCatalog later = BibleCatalog::loadFromBiblesDirectoryNow(dir.path(), BibleBodies::readOnFirstUse);
  // Here B still stands for bible.b.ormax and E is listed too, because only front matter has been
  // read.
  EXPECT_EQ(later.editionIds(), (std::vector<std::string>{"A", "B", "E"}));
  EXPECT_EQ(messages(later), (std::vector<std::string>{
                                 quoted("Failed to load Bible at ", dir / "bible.c.ormax"),
                                 quoted("Failed to load bible-notes at ", dir / "notes.bad.ormax"),
                             }));
  for (const auto& [key, bible] : later.biblesByKey()) EXPECT_FALSE(bible->bodyWasRead()) << key;

  // Gives a new catalog with the broken editions taken out and their issues added, or nothing when
  // no body is left to check.
  const std::optional<BibleCatalog> checked = later.withoutBrokenBodies();
  ASSERT_TRUE(checked.has_value());
  EXPECT_EQ(checked->editionIds(), whole.editionIds());
  EXPECT_EQ(messages(*checked), messages(whole));
  // Compares pointers: the very same edition object is expected, not an equal copy.
  EXPECT_EQ(checked->byAbbr("A"), later.byAbbr("A")) << "the editions are shared";
  EXPECT_FALSE(checked->byAbbr("A")->bodyIsLoaded()) << "the check keeps no body";
  EXPECT_FALSE(checked->byAbbr("B")->bodyIsLoaded());
  // This first request for a verse reads the body of bible.d.ormax. The note set for B must be
  // merged into that file, although bible.b.ormax held the key when the set was loaded.
  EXPECT_EQ(checked->byAbbr("B")->getVerse("1:1:1")->text, u"The second file of B.");
  EXPECT_EQ(checked->byAbbr("B")->getVerse("1:1:1")->notes, (VerseNotes{{u"second", u"Of the file that serves B."}}));
  EXPECT_EQ(*checked->byAbbr("A")->getVerse("1:1:1")->notes.find(u"God"), u"Elohim.");
  // The catalog checked stays as it was loaded.
  EXPECT_EQ(later.editionIds(), (std::vector<std::string>{"A", "B", "E"}));
  // An edition whose body turns out broken on first use answers with no verses instead of
  // throwing.
  EXPECT_TRUE(later.byAbbr("E")->allVerses().empty());

  EXPECT_FALSE(checked->withoutBrokenBodies().has_value()) << "every body was read";
  EXPECT_FALSE(whole.withoutBrokenBodies().has_value());
  EXPECT_FALSE(BibleCatalog().withoutBrokenBodies().has_value());
  // A catalog without editions has nothing to check either, however it was asked to load.
  EXPECT_FALSE(BibleCatalog::loadFromBiblesDirectoryNow(dir.path("absent"), BibleBodies::readOnFirstUse)
                   .withoutBrokenBodies()
                   .has_value());
}

// Every verse of an edition read later, notes merged in (plain and paired
// with a version-2.0 verse's footnotes), is the verse the load reads.
TEST(BibleCatalogTest, BodiesReadLaterAreTheBodiesReadAtLoad) {
  TempFolder dir;
  layOutSampleV2WithNoteSets(dir);
  // The content folder of the source tree is compared too, so the rule is tested on more than the
  // files laid out here.
  for (const fs::path& folder : {fs::path(dir.path()), fs::path(LUMENAR_SOURCE_DIR) / "assets/content/bibles"}) {
    SCOPED_TRACE(folder.string());
    const BibleCatalog whole = BibleCatalog::loadFromBiblesDirectoryNow(folder);
    const BibleCatalog later = BibleCatalog::loadFromBiblesDirectoryNow(folder, BibleBodies::readOnFirstUse);
    ASSERT_EQ(later.editionIds(), whole.editionIds());
    // Without this, a folder with no editions would pass, as the loop below would never run.
    ASSERT_FALSE(whole.editionIds().empty());
    for (const std::string& key : whole.editionIds()) {
      const OrmaxBible& read = *whole.byAbbr(key);
      const OrmaxBible& readLater = *later.byAbbr(key);
      // Has to stop the test on failure, because one index runs through both lists below.
      ASSERT_EQ(readLater.allVerses().size(), read.allVerses().size()) << key;
      // Differences are counted and asserted once for each edition, so a fault in thousands of
      // verses gives one failure and not thousands.
      std::size_t differing = 0;
      for (std::size_t i = 0; i < read.allVerses().size(); ++i) {
        const Verse& verse = read.allVerses()[i];
        if (readLater.allVerses()[i] != verse ||
            readLater.unifiedKeysForVerse(verse) != read.unifiedKeysForVerse(verse)) {
          ++differing;
        }
      }
      EXPECT_EQ(differing, 0u) << key;
    }
  }
}

TEST(BibleCatalogTest, BookTableWithOnlyTestamentsAndStemlessFiles) {
  TempFolder dir;
  // An empty list of books leaves no entry for "fr" among the books, but its testaments are still
  // kept.
  writeBytes(dir / "bible-books.fr.ormax",
             booksDoc("bible-books:\n  testaments:\n    - id: ot\n      name: AT\n", "books: []\n"));
  // Two dots in a row give an empty stem, which counts as a stem and gets an entry under "". The
  // next name has no stem at all and gives no entry.
  writeBytes(dir / "bible-books..ormax", booksDoc("", "books:\n  - uid: 1\n    name: Empty stem\n    sort_order: 1\n"));
  writeBytes(dir / "bible-books.ormax", booksDoc("", "books:\n  - uid: 1\n    name: No stem\n    sort_order: 1\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  ASSERT_EQ(catalog.booksByStem().size(), 1u);
  EXPECT_EQ(catalog.booksByStem()[0].first, "");
  ASSERT_EQ(catalog.testamentsByStem().size(), 1u);
  EXPECT_EQ(catalog.testamentsByStem()[0].first, "fr");
  EXPECT_TRUE(catalog.loadIssues().empty());
}

// The derived lists of one edition are computed once and shared by every
// reader, whichever thread asks first.
TEST(BibleCatalogTest, DerivedListsAreComputedOnceAndShared) {
  TempFolder dir;
  writeBytes(dir / "bible.en.ormax",
             bible1("  id: en.web\n  abbr: WEB\n  language: en\n", "1:1:1 a\n1:2:1 b\n2:1:1 c\n40:1:1 d\n"));
  // This edition brings a book table in its own front matter, with a single book, and no
  // bible-books file has the stem "fr".
  writeBytes(dir / "bible.fr.ormax",
             bible1("  id: fr.lsg\n  abbr: LSG\n  language: fr\n", "1:1:1 a\n",
                    "books:\n  book:\n    - UID: 1\n      Name: Genèse\n      SortOrder: 1\n"));
  writeBytes(dir / "bible-books.en.ormax",
             booksDoc("bible-books:\n  testaments:\n    - id: ot\n      name: Old\n    - id: nt\n      name: New\n",
                      "books:\n  - uid: 1\n    name: Genesis\n    sort_order: 1\n    testament: ot\n"
                      "  - uid: 2\n    name: Exodus\n    sort_order: 2\n    testament: ot\n"
                      "  - uid: 40\n    name: Matthew\n    sort_order: 40\n    testament: nt\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());

  const auto& table = catalog.bookTableFor("en.web");
  ASSERT_EQ(table.size(), 3u);
  // Comparing addresses shows that the second call returns the stored list; an equal but newly
  // built one would fail.
  EXPECT_EQ(&table, &catalog.bookTableFor("en.web"));
  EXPECT_EQ(catalog.bookTableFor("fr.lsg").size(), 1u);  // its own table only
  EXPECT_TRUE(catalog.bookTableFor("nope").empty());

  const auto& effective = catalog.effectiveBooksFor("fr.lsg");
  // The edition's own table names only book 1. The default table fills in the rest, so the count
  // is that of the default books while the first name is "Genèse".
  EXPECT_EQ(effective.size(), static_cast<std::size_t>(kDefaultBookCount));
  EXPECT_EQ(effective[0].name, "Genèse");
  EXPECT_EQ(&effective, &catalog.effectiveBooksFor("fr.lsg"));
  // An unknown key gives an empty list and does not fall back to the default books.
  EXPECT_TRUE(catalog.effectiveBooksFor("nope").empty());

  EXPECT_EQ(catalog.testamentsForEdition("en.web").size(), 2u);
  EXPECT_TRUE(catalog.testamentsForEdition("fr.lsg").empty());

  // Copies share the content, caches included.
  const BibleCatalog copy = catalog;
  EXPECT_EQ(&copy.bookTableFor("en.web"), &table);

  // Each thread writes a slot of its own, so the array needs no lock, and the joins make those
  // writes visible to the loop that compares them.
  const ReadableCanon* seen[4] = {};
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&catalog, &slot] { slot = &catalog.readableCanonFor("en.web"); });
  for (auto& t : threads) t.join();
  for (const auto* canon : seen) EXPECT_EQ(canon, seen[0]);
  const ReadableCanon& canon = *seen[0];
  ASSERT_EQ(canon.books().size(), 3u);
  // The verses 1:1:1 and 1:2:1 give book 1 the chapters 1 and 2: the chapters come from the verses
  // present.
  EXPECT_EQ(canon.books()[0].chapters, (std::vector<std::int64_t>{1, 2}));
  ASSERT_EQ(canon.testaments().size(), 2u);
  // Genesis and Exodus carry the testament "ot", so the first testament holds two of the three
  // books and Matthew falls to the second.
  EXPECT_EQ(canon.testaments()[0].books.size(), 2u);
  EXPECT_EQ(canon.labelFor({40, 1, std::nullopt}), "Matthew 1");
  // Unknown keys share one empty object, so the returned reference stays usable without a null
  // check.
  EXPECT_EQ(&catalog.readableCanonFor("nope"), &ReadableCanon::empty());
}

TEST(BibleCatalogTest, EditionWithoutTablesReadsWithTheDefaultTable) {
  TempFolder dir;
  writeBytes(dir / "bible.ormax", bible1("  abbr: X\n", "43:3:16 For God so loved the world.\n"));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(dir.path());
  EXPECT_EQ(catalog.bookTableFor("X"), defaultBookTable());
  const ReadableCanon& canon = catalog.readableCanonFor("X");
  // The default table lists many books, but only one with a verse in this edition is readable.
  ASSERT_EQ(canon.books().size(), 1u);
  // The label stops at the chapter, even though the reference names verse 16.
  EXPECT_EQ(canon.labelFor({43, 3, 16}), "John 3");
  EXPECT_TRUE(canon.testaments().empty());
}

TEST(BibleCatalogTest, AsyncLoadCompletesOnALaterTurn) {
  TempFolder dir;
  writeBytes(dir / "bible.ormax", bible1("  abbr: X\n", "1:1:1 a\n"));
  ManualEventLoop loop;
  std::optional<TaskResult<BibleCatalog>> outcome;
  // The callback fires from the loop, so the outcome stays empty until drain(), even for a folder
  // this small. It captures local variables by reference, which works because the loop is drained
  // inside this function.
  BibleCatalog::loadFromBiblesDirectory(loop, dir.path()).onSettled([&](TaskResult<BibleCatalog> result) {
    outcome.emplace(std::move(result));
  });
  EXPECT_FALSE(outcome.has_value());
  loop.drain();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->get().editionIds(), std::vector<std::string>{"X"});
}

TEST(BibleCatalogTest, BibleBooksStemFromPath) {
  // The stem lies between "bible-books." and the closing ".ormax" of the last path part, and may
  // itself contain dots, as "fr.abc" does. Both slashes and backslashes end a folder name, and
  // upper and lower case must match. An empty stem and no stem are different answers:
  // "bible-books..ormax" gives "", while "bible-books.ormax" gives nullopt. A trailing slash
  // leaves the last part empty, so it gives nullopt too.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"bible-books.fr.ormax", "fr"},
      {"/data/bibles/bible-books.fr.abc.ormax", "fr.abc"},
      {"C:\\data\\bible-books.fr-CA.ormax", "fr-CA"},
      {"bible-books..ormax", ""},
      {"bible-books.ormax", std::nullopt},
      {"bible-books.fr.ORMAX", std::nullopt},
      {"Bible-books.fr.ormax", std::nullopt},
      {"/x/bible-books.fr.ormax/", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, stem] : cases) EXPECT_EQ(bibleBooksStemFromPath(path), stem) << path;
}

TEST(BibleCatalogTest, DescribeLoadErrorGivesTheErrorsOwnText) {
  // Taking the argument by auto keeps its concrete type, so the stored exception is, say, an
  // OrmaxParseException and can be told from the other kinds.
  auto describe = [](auto error) { return describeBibleCatalogLoadError(std::make_exception_ptr(error)); };
  // The three ormax errors get a prefix naming their kind; a StateError and an ordinary standard
  // exception further down give their bare message.
  EXPECT_EQ(describe(OrmaxParseException("Document header opening tag not found.")),
            "FormatException: Document header opening tag not found.");
  EXPECT_EQ(describe(OrmaxTypeException("Expected ORMAX type bible")),
            "Invalid argument(s): Expected ORMAX type bible");
  EXPECT_EQ(describe(OrmaxValueTypeError("bible must be a Map, got String")),
            "TypeError: bible must be a Map, got String");
  EXPECT_EQ(describe(StateError("lumenarDataPathProvider was not overridden at startup.")),
            "lumenarDataPathProvider was not overridden at startup.");
  EXPECT_EQ(describe(std::runtime_error("disk on fire")), "disk on fire");
  // A thrown int is no std::exception and has no message to ask for, so a fixed text stands in.
  EXPECT_EQ(describe(42), "Unknown error");
}

}  // namespace
}  // namespace lumenar
