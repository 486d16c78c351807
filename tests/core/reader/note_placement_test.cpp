/*
 * Checks how the notes of a verse become markers and styled text. placeVerseNotes resolves each
 * note key to an offset, drops those that fit nowhere, sorts the rest and hands out labels and
 * indexes, while the run builders split a note's text into styled pieces. The sentinel functions
 * then insert private-use characters into the verse text for markers and style edges, and
 * adjustRangesForSentinels shifts existing ranges to match. Positions count UTF-16 code units.
 */
#include "core/reader/note_placement.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/bible_catalog/bible_body_v2.h"
#include "core/base/utf16.h"

namespace lumenar {
namespace {

using Runs = std::vector<NoteDisplayRun>;

// "<label>@<position>:<text>" per placed note.
std::vector<std::string> summary(const std::vector<PlacedNote>& notes) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // The helper checks as well as formats: indexes must run 0, 1, 2 in the sorted order, not in
    // the order the notes were given.
    EXPECT_EQ(notes[i].index, static_cast<std::int64_t>(i));
    out.push_back(notes[i].label + "@" + std::to_string(notes[i].position) + ":" + utf16ToUtf8(notes[i].text));
  }
  return out;
}

TEST(NotePlacementTest, PlacesAnchorsAndPins) {
  EXPECT_TRUE(placeVerseNotes({}, u"text", {}).empty());
  // A word key places its marker just after the word, so "grace" in "By grace" gives 8. An empty
  // key gives 0, which is why the note listed second comes first and takes label a.
  EXPECT_EQ(summary(placeVerseNotes({{u"grace", u"A"}, {u"", u"B"}}, u"By grace you are saved", {})),
            (std::vector<std::string>{"a@0:B", "b@8:A"}));

  struct Case {
    VerseNotes notes;
    std::u16string text;
    std::vector<std::string> placed;
  };
  // An offset equal to the length is still valid, one beyond it drops the note. Counters after #
  // sort as numbers, so 2 comes before 10, and a counter of 1 is refused. The emoji takes two code
  // units, so offset 1 would fall inside it and moves on to 2.
  const Case cases[] = {
      {{{u"@5", u"out"}, {u"@4", u"end"}, {u"@0", u"start"}}, u"abcd", {"a@0:start", "b@4:end"}},
      {{{u"@x", u"a"}, {u"@-1", u"b"}, {u"@", u"c"}, {u"@2#1", u"d"}}, u"abcd", {}},
      {{{u"word|0", u"a"}, {u"missing", u"b"}, {u"|3", u"c"}}, u"a word", {"a@0:c"}},
      // Equal positions sort by key in code units.
      {{{u"b", u"2"}, {u"a b", u"1"}}, u"a b", {"a@3:1", "b@3:2"}},
      // Further notes at one offset are placed after the first, by counter.
      {{{u"@4", u"one"}, {u"@4#10", u"ten"}, {u"@4#2", u"two"}, {u"@1", u"x"}}, u"Word",
       {"a@1:x", "b@4:one", "c@4:two", "d@4:ten"}},
      // A marker never splits a surrogate pair.
      {{{u"@1", u"e"}}, u"\U0001F600!", {"a@2:e"}},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(placeVerseNotes(c.notes, c.text, {})), c.placed);
}

TEST(NotePlacementTest, AnchorPositions) {
  struct Case {
    std::u16string key;
    std::u16string text;
    std::optional<std::int64_t> position;
  };
  // The number after the bar picks an occurrence, counted from 1, and the result is the offset
  // just past it. Occurrences must be whole words: in "disgrace and grace" the first match is the
  // last word, ending at 18. A number that cannot be read falls back to the first occurrence, and
  // further parts are ignored. The search goes on from the end of a match, so the second a-a in
  // "a-a-a-a" ends at 7.
  const Case cases[] = {
      {u"", u"abc", 0},
      {u"grace", u"disgrace and grace", 18},
      {u"grace|2", u"disgrace and grace", std::nullopt},
      {u"grace|2", u"grace, grace", 12},
      {u"grace|x", u"grace grace", 5},
      {u"grace|2|9", u"grace grace", 11},
      {u"grace|0", u"grace", std::nullopt},
      {u"grace|-1", u"grace", std::nullopt},
      {u"you are", u"By grace you are saved", 16},
      {u",|2", u"a, b, c", 5},
      {u"|3", u"abc", 0},
      {u"snake_case", u"a snake_case_b snake_case", 25},
      // Letters beyond ASCII bound words too; digits count as word characters.
      {u"\u00E9", u"caf\u00E9 \u00E9", 6},
      {u"v2", u"v23 v2", 6},
      // Overlapping occurrences are not counted twice.
      {u"aa|2", u"aaa", std::nullopt},
      {u"a-a|2", u"a-a-a-a", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnchorUtils::computeAnchorPosition(c.key, c.text), c.position) << utf16ToUtf8(c.key);
  }
}

TEST(NotePlacementTest, LabelsRunOnAndStopAtTwentySix) {
  const VerseNotes two{{u"@0", u"a"}, {u"@1", u"b"}};
  auto labels = [](const std::vector<PlacedNote>& notes) {
    std::vector<std::string> out;
    for (const PlacedNote& n : notes) out.push_back(n.label);
    return out;
  };
  // The last argument is the number of labels already used. The letter is that number modulo 26
  // and it is repeated once more per full round: 25 gives z, 26 gives aa, and 52 gives aaa.
  EXPECT_EQ(labels(placeVerseNotes(two, u"ab", {}, 25)), (std::vector<std::string>{"z", "aa"}));
  EXPECT_EQ(labels(placeVerseNotes(two, u"ab", {}, 52)), (std::vector<std::string>{"aaa", "bbb"}));

  VerseNotes thirty;
  std::u16string text(30, u'x');
  // The text has 30 units, so each of the 30 offsets is valid and the limit of 26 notes per call
  // is the one thing that can drop some.
  for (int i = 0; i < 30; ++i) thirty.set(utf8ToUtf16("@" + std::to_string(i)), u"n");
  const auto placed = placeVerseNotes(thirty, text, {});
  ASSERT_EQ(placed.size(), 26u);
  EXPECT_EQ(placed.back().index, 25);
  EXPECT_EQ(placed.back().position, 25);
  EXPECT_EQ(placed.back().label, "z");
}

TEST(NotePlacementTest, RunsComeFromScriptureNotesWhenTheyPair) {
  // Scanning removes both notes from the text, leaving "Day." with two notes at the same offset,
  // 3.
  const auto scanned = scanVersePayload2(u"Day{f}+ {ft}Hebrew {em}yom{/em}{/f}{f}+ {ft}_Or_ light{/f}.", "1:1:5");
  const auto placed = placeVerseNotes(scanned.notes, scanned.text, scanned.scriptureNotes);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].position, 3);
  EXPECT_EQ(placed[1].position, 3);
  EXPECT_EQ(placed[0].runs, (Runs{{u"Hebrew ", {"body"}, false}, {u"yom", {"body", "em"}, false}}));
  EXPECT_EQ(placed[1].runs, (Runs{{u"_Or_ light", {"body"}, false}}));
  // At a shared offset the marker of the later note stands in front of the earlier one.
  EXPECT_EQ(insertNoteSentinels(scanned.text, placed), u"Day\uE001\uE000.");

  // Without one scripture note per entry the texts are read as legacy markup.
  const auto legacy = placeVerseNotes(scanned.notes, scanned.text, {scanned.scriptureNotes[0]});
  // One scripture note for two entries does not pair, so the underscores that were literal text
  // above are now read as markup and give the add style.
  EXPECT_EQ(legacy[1].runs, (Runs{{u"Or", {"add"}, false}, {u" light", {"body"}, false}}));
}

TEST(NotePlacementTest, ScriptureNoteRuns) {
  struct Case {
    const char* name;
    ScriptureNote note;
    Runs runs;
  };
  // Origin segments come first, then the label, then the text. The flag is true for origins,
  // labels and the first piece of an fp segment. A span that ends beyond its text is dropped
  // whole: nd at 5 to 9 leaves no trace on the six units of "abcdef". Trimming "  1.1  " removes
  // two units in front, so the add span from 2 to 5 covers exactly what remains.
  const Case cases[] = {
      {"origin, label, then text",
       {u"Note", {{"fr", {}, u"1.1 "}, {"ft", {{5, 9, "em"}}, u"Text here"}}},
       {{u"1.1", {"origin"}, true},
        {u"Note", {"origin"}, true},
        {u"Text ", {"body"}, false},
        {u"here", {"body", "em"}, false}}},
      {"label after origin-only segments, blank label skipped",
       {u"  See  ", {{"xo", {}, u" 3.16 "}, {"xo", {}, u"  "}}},
       {{u"3.16", {"origin"}, true}, {u"See", {"origin"}, true}}},
      {"blank label gives no run", {u"   ", {{"ft", {}, u"x"}}}, {{u"x", {"body"}, false}}},
      {"quotation categories in add, a new paragraph on its own line",
       {std::nullopt, {{"fq", {}, u"When"}, {"fqa", {}, u"a"}, {"xq", {}, u"b"}, {"fk", {}, u"c"},
                       {"fl", {}, u"d"}, {"fdc", {}, u"e"}, {"xdc", {}, u"f"}, {"fp", {}, u"New"},
                       {"fw", {}, u"g"}}},
       {{u"When", {"add"}, false}, {u"a", {"add"}, false}, {u"b", {"add"}, false}, {u"c", {"add"}, false},
        {u"d", {"add"}, false}, {u"e", {"add"}, false}, {u"f", {"add"}, false}, {u"New", {"body"}, true},
        {u"g", {"body"}, false}}},
      {"nested spans, longest first; only the first piece breaks",
       {std::nullopt, {{"fp", {{2, 4, "add"}, {0, 6, "em"}, {5, 9, "nd"}}, u"abcdef"}}},
       {{u"ab", {"body", "em"}, true},
        {u"cd", {"body", "em", "add"}, false},
        {u"ef", {"body", "em"}, false}}},
      {"origin spans follow the trim",
       {std::nullopt, {{"fr", {{0, 2, "em"}, {2, 5, "add"}, {6, 8, "nd"}}, u"  1.1  "}}},
       {{u"1.1", {"origin", "add"}, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(noteRunsFromScriptureNote(c.note), c.runs) << c.name;
}

TEST(NotePlacementTest, LegacyMarkupRuns) {
  struct Case {
    std::u16string text;
    Runs runs;
  };
  // The mark that opens first wins, and other marks inside it are plain text, as in "_a <i>b_
  // c</i>". A mark that is not closed stays in the text but still starts a run of its own. Empty
  // text gives one empty run, not an empty list.
  const Case cases[] = {
      {u"see <i>also</i> _this_",
       {{u"see ", {"body"}, false}, {u"also", {"add"}, false}, {u" ", {"body"}, false}, {u"this", {"add"}, false}}},
      {u"a_b", {{u"a", {"body"}, false}, {u"_b", {"body"}, false}}},
      {u"x <i>open", {{u"x ", {"body"}, false}, {u"<i>open", {"body"}, false}}},
      {u"<i></i>__", {{u"", {"add"}, false}, {u"", {"add"}, false}}},
      {u"_a <i>b_ c</i>", {{u"a <i>b", {"add"}, false}, {u" c</i>", {"body"}, false}}},
      {u"", {{u"", {"body"}, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(noteRunsFromLegacyMarkup(c.text), c.runs) << utf16ToUtf8(c.text);
}

TEST(NotePlacementTest, NoteSentinels) {
  auto note = [](std::int64_t position, std::int64_t index) {
    PlacedNote n;
    n.position = position;
    n.index = index;
    return n;
  };
  EXPECT_EQ(insertNoteSentinels(u"abc", {}), u"abc");
  // The index picks the character, counting up from U+E000, and the position says where it goes.
  // Positions outside the text are pulled to the nearest end, so 10 lands after "abc" and -4 in
  // the next check lands before it.
  EXPECT_EQ(insertNoteSentinels(u"abc", {note(0, 0), note(3, 1), note(10, 2)}), u"\uE000abc\uE001\uE002");
  EXPECT_EQ(insertNoteSentinels(u"abc", {note(1, 0), note(1, 1), note(-4, 2)}), u"\uE002a\uE001\uE000bc");
}

TEST(NotePlacementTest, StyleSentinels) {
  EXPECT_EQ(insertStyleSentinels(u"abcd", {}), u"abcd");
  // Each style has an opening and a closing character. Where one span ends and another starts, the
  // closing one is written first, so the two do not overlap. That same order makes the empty span
  // below come out as closing before opening.
  EXPECT_EQ(insertStyleSentinels(u"abcd", {{0, 2, "em"}, {2, 4, "add"}}), u"\uE022ab\uE023\uE020cd\uE021");
  EXPECT_EQ(insertStyleSentinels(u"abcd", {{1, 1, "em"}}), u"a\uE023\uE022bcd");
  EXPECT_EQ(insertStyleSentinels(u"abcd", {{0, 4, "wj"}, {1, 3, "nd"}}), u"\uE024a\uE026bc\uE027d\uE025");
  // Bounds outside the text are left out.
  EXPECT_EQ(insertStyleSentinels(u"ab", {{-1, 1, "em"}, {1, 5, "add"}}), u"a\uE023\uE020b");
  try {
    // The first span is valid, but one unknown style name is enough to make the whole call fail.
    insertStyleSentinels(u"ab", {{0, 1, "em"}, {0, 1, "bold"}});
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid argument (name): unknown style: \"bold\"");
  }
}

TEST(NotePlacementTest, RangesMoveOverNoteSentinels) {
  // A bound grows by the number of sentinel positions at or before it. With sentinels at 0, 5 and
  // 5 the start 2 moves by one to 3, and the end 5 moves by three to 8, so a marker at the very
  // end falls inside the range.
  EXPECT_EQ(adjustRangesForSentinels(std::vector<TextRange>{{2, 5}}, {0, 5, 5}), (std::vector<TextRange>{{3, 8}}));
  EXPECT_EQ(adjustRangesForSentinels(std::vector<TextRange>{{2, 5}}, {}), (std::vector<TextRange>{{2, 5}}));
  // A range type with a field of its own: start and end are moved and the rest has to come back
  // unchanged.
  struct Highlight {
    int start;
    int end;
    int termIndex;
  };
  // The positions are given unsorted on purpose of the check: 4 has two of them at or before it
  // and becomes 6, and 6 has three and becomes 9.
  const auto moved = adjustRangesForSentinels(std::vector<Highlight>{{0, 1, 7}, {4, 6, 2}}, {6, 1, 0});
  EXPECT_EQ(moved[0].start, 1);
  EXPECT_EQ(moved[0].end, 3);
  EXPECT_EQ(moved[0].termIndex, 7);
  EXPECT_EQ(moved[1].start, 6);
  EXPECT_EQ(moved[1].end, 9);
}

}  // namespace
}  // namespace lumenar
