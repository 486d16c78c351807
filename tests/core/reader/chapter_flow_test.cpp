/*
 * Checks how the verses of a chapter are cut into the blocks a reader draws. Most flow tests parse
 * a short edition body, group pointers to its verses and turn the blocks into strings such as
 * "prose 1(0,1)", so a whole result is compared at once. Blocks refer to verses by pointer, so the
 * parsed verses must stay alive until the strings are made. Other tests cover paragraphs by level,
 * milestones set by hand and a sample edition read from disk.
 */
#include "core/reader/chapter_flow.h"

#include <gtest/gtest.h>

#include "core/bible_catalog/bible_body_v2.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/base/utf16.h"

namespace lumenar {
namespace {

// The pointers lead into the caller's vector, which must outlive them and must not grow meanwhile.
// Passing a temporary would leave them dangling.
std::vector<const Verse*> pointers(const std::vector<Verse>& verses) {
  std::vector<const Verse*> out;
  for (const Verse& v : verses) out.push_back(&v);
  return out;
}

// One line per block: "<kind>[<heading>] <verse>(<start>,<end>) ...".
std::vector<std::string> describe(const std::vector<ReaderFlowBlock>& blocks) {
  std::vector<std::string> out;
  for (const ReaderFlowBlock& b : blocks) {
    // Cuts the fixed prefix of 15 characters, so "ReaderFlowKind.prose" is shown as "prose".
    std::string line = toString(b.kind).substr(std::string("ReaderFlowKind.").size());
    if (b.heading) line += "[" + utf16ToUtf8(b.heading->text) + "]";
    for (const ReaderVerseSlice& s : b.slices) {
      line += " " + std::to_string(s.verse->verse) + "(" + std::to_string(s.start) + "," + std::to_string(s.end) + ")";
    }
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> flowOf(const std::string& body) {
  // Held in a local because the blocks point into it; describe copies what it needs into strings
  // before the vector goes away.
  const auto verses = parseOrmaxBibleV2Content(body).verses;
  return describe(groupReaderFlowV2(pointers(verses)));
}

TEST(ChapterFlowTest, KindsAndTheirTextForm) {
  EXPECT_EQ(toString(ReaderFlowKind::prose), "ReaderFlowKind.prose");
  EXPECT_EQ(toString(ReaderFlowKind::poetry1), "ReaderFlowKind.poetry1");
  EXPECT_EQ(toString(ReaderFlowKind::poetry2), "ReaderFlowKind.poetry2");
  EXPECT_EQ(toString(ReaderFlowKind::blank), "ReaderFlowKind.blank");
  EXPECT_EQ(toString(ReaderFlowKind::sectionSd2), "ReaderFlowKind.sectionSd2");
  EXPECT_EQ(toString(ReaderFlowKind::sectionSd1), "ReaderFlowKind.sectionSd1");
  // Pins the numeric value as well as the name, so adding or moving a kind before this one is
  // noticed.
  EXPECT_EQ(static_cast<int>(ReaderFlowKind::sectionSd1), 5);
  EXPECT_FALSE(isReaderFlowBreak(ReaderFlowKind::poetry2));
  EXPECT_TRUE(isReaderFlowBreak(ReaderFlowKind::sectionSd2));
}

// A level other than 0 starts a new paragraph, and level 1 also marks it. In 0, 0, 2, 0, 1 verses
// 3 and 5 start paragraphs, and just the last is marked. The first verse opens a paragraph in
// either case, and its own level 1 does not mark it, as the second example shows.
TEST(ChapterFlowTest, ParagraphsOfVersionOne) {
  EXPECT_TRUE(groupReaderParagraphs({}).empty());
  auto verses = [](std::initializer_list<std::int64_t> levels) {
    std::vector<Verse> out;
    std::int64_t n = 0;
    for (std::int64_t level : levels) {
      out.push_back(Verse{.book = 1, .chapter = 1, .verse = ++n, .paragraphLevel = level});
    }
    return out;
  };
  auto describeParagraphs = [](const std::vector<ReaderParagraph>& paragraphs) {
    std::string out;
    for (const ReaderParagraph& p : paragraphs) {
      out += p.isLevelOne ? "[1:" : "[0:";
      for (const Verse* v : p.verses) out += std::to_string(v->verse);
      out += "]";
    }
    return out;
  };
  const auto five = verses({0, 0, 2, 0, 1});
  EXPECT_EQ(describeParagraphs(groupReaderParagraphs(pointers(five))), "[0:12][0:34][1:5]");
  const auto two = verses({1, 0});
  EXPECT_EQ(describeParagraphs(groupReaderParagraphs(pointers(two))), "[0:12]");
}

TEST(ChapterFlowTest, FlowBlocks) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> blocks;
  };
  // Offsets count the text with the milestones taken out, and the end is exclusive: "In the
  // beginning " is 17 units long, so the part after {p} runs from 17 to 25. Breaks such as {b}
  // become blocks without slices.
  const Case cases[] = {
      {"no milestones: one prose block", "1:1:1 a\n1:1:2 \n1:1:3 bc\n", {"prose 1(0,1) 2(0,0) 3(0,2)"}},
      {"a paragraph inside a verse",
       "1:1:1 a\n1:1:2 In the beginning {p}God said\n",
       {"prose 1(0,1) 2(0,17)", "prose 2(17,25)"}},
      {"a milestone at the end of a verse makes no empty slice",
       "1:1:1 ab{q1}\n1:1:2 cd\n",
       {"prose 1(0,2)", "poetry1 2(0,2)"}},
      {"text after a break is prose until the next text milestone",
       "1:1:1 {q1}a\n1:1:2 {b}b\n1:1:3 c\n1:1:4 {q2}d\n",
       {"poetry1 1(0,1)", "blank", "prose 2(0,1) 3(0,1)", "poetry2 4(0,1)"}},
      {"two text milestones at one offset", "1:1:1 {q1}{q2}a\n", {"poetry2 1(0,1)"}},
      {"every text milestone starts a block, even of the same kind",
       "1:1:1 {p}a\n1:1:2 {p}b{m}c\n",
       {"prose 1(0,1)", "prose 2(0,1)", "prose 2(1,2)"}},
      {"section breaks", "1:1:1 a{sd2}b{sd1}\n", {"prose 1(0,1)", "sectionSd2", "prose 1(1,2)", "sectionSd1"}},
      {"only heading", "{s1}H\n1:1:1 a\n", {"prose[H] 1(0,1)"}},
      {"a heading cuts the block before its verse",
       "1:1:1 a\n{s2}H\n1:1:2 b\n1:1:3 c\n",
       {"prose 1(0,1)", "prose[H] 2(0,1) 3(0,1)"}},
      // Headings go to the first block made after them, whatever the
      // milestones of their verse.
      {"heading of a verse that opens with a paragraph",
       "1:1:1 a\n{s1}H\n1:1:2 {p}b\n",
       {"prose 1(0,1)", "prose[H] 2(0,1)"}},
      {"heading of a verse with a milestone inside",
       "{s1}H\n1:1:1 ab{q1}cd\n",
       {"prose[H] 1(0,2)", "poetry1 1(2,4)"}},
      {"heading of a verse that opens with a break",
       "1:1:1 a\n{s1}H\n1:1:2 {b}b\n",
       {"prose 1(0,1)", "blank[H]", "prose 2(0,1)"}},
      {"a heading is shown once when a later verse opens with a break",
       "{s1}H\n1:1:1 a\n1:1:2 {b}b\n",
       {"prose[H] 1(0,1)", "blank", "prose 2(0,1)"}},
      // An empty verse keeps a slice so that its number is drawn.
      {"empty verse with milestones", "1:1:1 a\n1:1:2 {p}\n1:1:3 {b}\n1:1:4 d\n",
       {"prose 1(0,1)", "prose 2(0,0)", "blank", "prose 3(0,0) 4(0,1)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(flowOf(c.body), c.blocks) << c.name;

  EXPECT_TRUE(groupReaderFlowV2({}).empty());
}

TEST(ChapterFlowTest, MilestonesOutOfOrderOrOutOfRange) {
  Verse v{.book = 1, .chapter = 1, .verse = 1, .text = u"abcd"};
  // Milestones are applied by offset, not by list order, so q1 at 1 comes before q2 at 3. The
  // unknown name x cuts nothing, p at -2 leaves the opening prose as it is, and b at 99 acts at
  // the end of the four-unit text.
  v.milestones = {{"q2", 3}, {"x", 0}, {"q1", 1}, {"b", 99}, {"p", -2}};
  const std::vector<const Verse*> verses{&v};
  EXPECT_EQ(describe(groupReaderFlowV2(verses)),
            (std::vector<std::string>{"prose 1(0,1)", "poetry1 1(1,3)", "poetry2 1(3,4)", "blank"}));
}

TEST(ChapterFlowTest, PsalmOfTheSampleEdition) {
  const OrmaxBible bible =
      OrmaxBible::fromReader(OrmaxReader::fromFile(LUMENAR_TEST_DATA_DIR "/bible_catalog/sample_v2.ormax"));
  // One verse can span several blocks: verse 1 is split at offset 25 between two poetry levels.
  // The section break between verses 2 and 3 has no slices of its own.
  EXPECT_EQ(describe(groupReaderFlowV2(bible.getVerses(19, 23))),
            (std::vector<std::string>{"poetry1[A Psalm of David.] 1(0,25)", "poetry2 1(25,42)", "poetry1 2(0,40)",
                                      "poetry2 2(40,72)", "sectionSd1", "poetry1 3(0,20)"}));
  // The blank block carries no heading here; the heading goes to the prose block of verse 5 that
  // follows it.
  EXPECT_EQ(describe(groupReaderFlowV2(bible.getVerses(1, 1))),
            (std::vector<std::string>{"prose[The Creation] 1(0,55) 2(0,80)", "prose 3(0,56) 4(0,36)", "blank",
                                      "prose[The First Day] 5(0,59)"}));
}

}  // namespace
}  // namespace lumenar
