/*
 * Builds chapter content from small bible documents and compares it with a compact text form, one
 * string for each block. A test's document goes through a temporary folder and the catalog loader,
 * so the parsing of marks and the layout of blocks are checked together. The resulting spacing,
 * headings, runs, notes and flash anchors are then flattened into lines, and a mismatch shows the
 * block as a reader would meet it.
 */
#include "features/reader/models/reader_chapter_content.h"

#include <gtest/gtest.h>

#include "core/base/utf16.h"
#include "features/reader/reader_fixture.h"

namespace lumenar {
namespace {

using reader_test::bibleDocument;

// One line per block: "<kind> <above>/<below>/<indent>[<heading>]: runs",
// runs joined by "|": "[3]" a verse number, "wj+em(text)" styled text,
// "^a" a note marker, "/" a line break, "<<" and ">>" the flash anchors; a
// "*" marks a highlighted run.
std::string describeRun(const ChapterRun& run) {
  // The star goes in front of the run's own form, so a highlighted verse number reads "*[1]" and a
  // highlighted marker "*^a".
  std::string out = run.highlighted ? "*" : "";
  switch (run.kind) {
    case ChapterRunKind::verseNumber: return out + "[" + std::to_string(run.verse) + "]";
    case ChapterRunKind::noteMarker: return out + "^" + run.note->label;
    case ChapterRunKind::lineBreak: return out + "/";
    case ChapterRunKind::flashStart: return out + "<<";
    case ChapterRunKind::flashEnd: return out + ">>";
    // Text is the one kind that leaves the switch, because its form also depends on its styles.
    case ChapterRunKind::text: break;
  }
  if (run.styles.empty()) return out + utf16ToUtf8(run.text);
  std::string names;
  // Names keep the order of the run's style list, so two runs with the same styles in another
  // order would differ.
  for (const std::string& s : run.styles) names += (names.empty() ? "" : "+") + s;
  return out + names + "(" + utf16ToUtf8(run.text) + ")";
}

std::vector<std::string> describe(const ReaderChapterContent& content) {
  // Indexed by the numeric value of the block kind: the names must stand in the enum's order, with
  // one entry for each kind.
  static const char* const kinds[] = {"paragraph", "prose", "poetry1", "poetry2", "blank", "sectionSd2", "sectionSd1"};
  std::vector<std::string> lines;
  for (const ChapterBlock& block : content.blocks) {
    std::string line = std::string(kinds[static_cast<int>(block.kind)]) + " " + std::to_string(block.spaceAbove) +
                       "/" + std::to_string(block.spaceBelow) + "/" + std::to_string(block.indent);
    // A heading that is present but empty would print "[]", which keeps it apart from a block with
    // no heading.
    if (block.heading) line += "[" + utf16ToUtf8(*block.heading) + "]";
    line += ":";
    // A block without runs ends at its colon, with no space after it, as the blank and section
    // blocks below show.
    for (std::size_t i = 0; i < block.runs.size(); ++i) line += (i ? "|" : " ") + describeRun(block.runs[i]);
    lines.push_back(line);
  }
  return lines;
}

class ChapterContentTest : public ::testing::Test {
 protected:
  // Goes from document text to chapter content in one call. The document must use the id "t",
  // since the edition is looked up by that abbreviation and dereferenced at once. A repeated call
  // writes the same file name and reloads the folder, so one test can build several variants.
  ReaderChapterContent build(const std::string& document, ReaderLocation at, bool numbers = true,
                             std::optional<std::int64_t> flash = std::nullopt,
                             const TypographicProfile& profile = builtinNeutralTypographicProfile()) {
    folder_.write("bibles/bible.t.ormax", document);
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list of issues.
    EXPECT_TRUE(catalog_.loadIssues().empty()) << catalog_.loadIssues().front().message;
    const OrmaxBible* edition = catalog_.byAbbr("t");
    return buildReaderChapterContent(*edition, catalog_.readableCanonFor("t"), profile, {at, numbers, flash});
  }

  TempFolder folder_;
  BibleCatalog catalog_;
};

constexpr const char* kVersionOne =
    "43:3:1 {¶}There was a man.\n"
    "43:3:2 The same{&same a note} came{&came another}.\n"
    "43:3:3 {¶2}Jesus answered\\n\\n\\n\\nand said{&said third}.\n"
    "43:3:4 {¶}Verily.\n";

TEST_F(ChapterContentTest, ParagraphsWithNumbersNotesRunningOnAndEmptyLines) {
  const ReaderChapterContent content = build(bibleDocument("t", "en", kVersionOne), {43, 3, std::nullopt});
  EXPECT_EQ(content.title, "John 3");
  // Verse 2 has no paragraph mark, so it runs on in the block of verse 1 after a lone space run.
  // The note letters go on from one block to the next, and the four written line breaks of verse 3
  // come out as two.
  EXPECT_EQ(describe(content), (std::vector<std::string>{
                                   "paragraph 0/12/0: [1]|There was a man.| |[2]|The same|^a| came|^b|.",
                                   "paragraph 12/12/0: [3]|Jesus answered|/|/|and said|^c|.",
                                   "paragraph 20/12/0: [4]|Verily.",
                               }));
  // Only the number runs go away; the space between the two verses stays.
  const std::vector<std::string> hidden = describe(build(bibleDocument("t", "en", kVersionOne), {43, 3, {}}, false));
  EXPECT_EQ(hidden.front(), "paragraph 0/12/0: There was a man.| |The same|^a| came|^b|.");
}

TEST_F(ChapterContentTest, AChapterWithoutVersesHasOnlyItsTitle) {
  const ReaderChapterContent content = build(bibleDocument("t", "en", kVersionOne), {43, 9, std::nullopt});
  // The title needs just the book and the chapter number, so it is there even without verses.
  EXPECT_EQ(content.title, "John 9");
  EXPECT_TRUE(content.blocks.empty());
}

TEST_F(ChapterContentTest, FlashMarksTheVerseAndFramesItOnce) {
  const ReaderChapterContent content = build(bibleDocument("t", "en", kVersionOne), {43, 3, 2}, false, 2);
  // The space between the verses lies before the opening anchor and is not highlighted, and the
  // anchors themselves carry no star.
  EXPECT_EQ(describe(content).front(),
            "paragraph 0/12/0: There was a man.| |<<|*The same|*^a|* came|*^b|*.|>>");
  const ReaderChapterContent missing = build(bibleDocument("t", "en", kVersionOne), {43, 3, 9}, true, 9);
  EXPECT_EQ(describe(missing), describe(build(bibleDocument("t", "en", kVersionOne), {43, 3, {}})))
      << "a verse the chapter lacks gets no anchors";
}

// Verse 1 runs over two poetry lines, with words of Jesus that hold a
// footnote, a note pinned where the first line ends, and the next verse
// opening with a blank line and ending with two notes at one offset.
constexpr const char* kVersionTwo =
    "{s1}The Word\n"
    "43:1:1 {q1}In the {wj}beginning{f}+ {ft}Or, origin{/f} was{/wj} the Word, {f}+ {ft}line end{/f}"
    "{q2}and the Word was with God.\n"
    "43:1:2 {b}The same was in the beginning.{f}+ {ft}end{/f}{x}- {xt}Gen 1.1{/x}\n"
    "{s1}After\n"
    "43:1:3 {sd2}All things.\n";

TEST_F(ChapterContentTest, FlowBlocksWithStylesAcrossNotesAndPinsOnBoundaries) {
  const ReaderChapterContent content =
      build(bibleDocument("t", "en", kVersionTwo, "2.0"), {43, 1, std::nullopt});
  // The heading goes to the first block after it, even when that block is a section break, as
  // "After" shows. The words of Jesus split into two styled runs around the unstyled marker, and
  // notes at one offset keep their written order, ^c before ^d.
  EXPECT_EQ(describe(content),
            (std::vector<std::string>{
                "poetry1 0/8/24[The Word]: [1]|In the |wj(beginning)|^a|wj( was)| the Word, |^b",
                "poetry2 4/8/48: and the Word was with God.",
                "blank 0/16/0:",
                "prose 12/8/0: [2]|The same was in the beginning.|^c|^d",
                "sectionSd2 0/28/0[After]:",
                "prose 12/8/0: [3]|All things.",
            }));
}

TEST_F(ChapterContentTest, FlowFlashSpansTheVersesSlicesAndNumbersOnlyItsFirst) {
  const ReaderChapterContent content = build(bibleDocument("t", "en", kVersionTwo, "2.0"), {43, 1, 1}, true, 1);
  const std::vector<std::string> lines = describe(content);
  // The opening anchor comes before the verse number, so the number belongs to the flash. The
  // closing one waits for the end of the verse's second block.
  EXPECT_EQ(lines.at(0),
            "poetry1 0/8/24[The Word]: <<|*[1]|*In the |*wj(beginning)|*^a|*wj( was)|* the Word, |*^b");
  EXPECT_EQ(lines.at(1), "poetry2 4/8/48: *and the Word was with God.|>>");
  EXPECT_EQ(lines.at(3), "prose 12/8/0: [2]|The same was in the beginning.|^c|^d");
}

TEST_F(ChapterContentTest, AChapterOpeningWithASectionBreakLeavesNoSpaceUnderIt) {
  const ReaderChapterContent content =
      build(bibleDocument("t", "en", "{s1}Head\n43:2:1 {sd1}After.\n43:2:2 {q2}Sung.\n", "2.0"), {43, 2, {}});
  // The break has 0 above and below, where the one in the middle of a chapter above has 28 below.
  // The prose after it keeps its usual 12 above.
  EXPECT_EQ(describe(content), (std::vector<std::string>{
                                   "sectionSd1 0/0/0[Head]:",
                                   "prose 12/8/0: [1]|After.",
                                   "poetry2 4/8/48: [2]|Sung.",
                               }));
}

// The English profile puts a space after a sentence's end; a style that
// closes there, or a note marked there, must not double the space that
// follows (the blank between verses, or the text's own), and a space of the
// text's own before a note stays.
TEST_F(ChapterContentTest, ASentenceEndBeforeAStyleOrANoteKeepsOneSpace) {
  // The other tests use the neutral profile by default; this one needs the spacing rules of the
  // English seed.
  const TypographicProfile english = resolveTypographicProfile(true, "en", seedTypographicProfiles(), std::nullopt);
  const std::string flow =
      "43:3:5 {p}Jesus answered, {wj}the Kingdom.{/wj}\n"
      "43:3:6 {wj}Born of the Spirit.{/wj} He went on, {wj}born anew, {/wj}{f}+ {ft}Or, from above{/f}{wj}he said.{/wj}\n"
      "43:3:7 Last.{f}+ {ft}A note{/f} More.\n";
  // After "the Kingdom." there is one space run and then the number 6. After "Last." the space
  // belongs to " More.", behind the marker, and "born anew, " keeps its own space inside the
  // styled run.
  EXPECT_EQ(describe(build(bibleDocument("t", "en", flow, "2.0"), {43, 3, std::nullopt}, true, std::nullopt, english)),
            (std::vector<std::string>{"prose 0/8/0: [5]|Jesus answered, |wj(the Kingdom.)| |[6]|wj(Born of the "
                                      "Spirit.)| He went on, |wj(born anew, )|^a|wj(he said.)| |[7]|Last.|^b| More."}));
}

}  // namespace
}  // namespace lumenar
