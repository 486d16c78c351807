/*
 * Checks the calculations behind the search results view: column widths and positions, the columns
 * picker, scrolling by page and by row, references, joined verse text and the name read out for a
 * row. The functions take plain widths, hits, scroll snapshots or a catalog built from small
 * edition documents, and return values, so no window is needed. Column width, cells band and
 * shared geometry have to agree, and the geometry is compared back against the other two. Verses
 * of other editions are matched to a hit through unified keys, from which the parallel cells,
 * their chips and the row names follow.
 */
#include "features/search/models/search_results_layout.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog.h"
#include "search_fixture.h"

namespace lumenar {
namespace {

TEST(SearchResultsLayout, ParallelColumnsShareTheWidthDownToTwoHundred) {
  struct Case {
    int width;
    std::size_t shown;
    bool button;
    int column;
  };
  // A wide row gives up 192 beside the cells and 40 more for the button. At 1000 with two columns,
  // (1000 - 192 - 40) / 2 = 384; at 800 with four, 568 / 4 = 142 is raised to the minimum of 200.
  // Without columns the result is that minimum, not a division by zero.
  for (const Case& c : {Case{1000, 2, true, 384}, Case{1000, 3, true, 256}, Case{800, 4, true, 200},
                        Case{700, 4, true, 200}, Case{1000, 1, false, 808}, Case{1000, 0, false, 200}}) {
    EXPECT_EQ(parallelColumnWidth(c.width, c.shown, c.button), c.column) << c.width << " / " << c.shown;
  }
  EXPECT_FALSE(searchResultsWide(519));
  EXPECT_TRUE(searchResultsWide(520));
}

// Only the edition cells scroll sideways: they start after the reference
// column (after the inset when narrow) and end before the columns button.
TEST(SearchResultsLayout, TheCellsBandScrollsOnlyWhatDoesNotFit) {
  struct Case {
    const char* name;
    int width;
    std::size_t shown;
    bool button;
    ResultCellsBand band;
    double maxOffset;
  };
  // A band is its start, the width in view and the width of its content. maxOffset is content less
  // view, not below 0: at 520 the view is 520 - 192 - 40 = 288 and three columns of 200 need 600,
  // so 312. At 1280, 1048 / 3 is cut to 349, the content is 1047 and the offset stays 0. Narrow
  // rows lose 12 on either side and nothing for the button: 519 - 24 = 495.
  for (const Case& c : {
           Case{"no column", 1280, 0, false, {180, 1088, 1088}, 0},
           Case{"three at 1280", 1280, 3, true, {180, 1048, 1047}, 0},
           Case{"three at the least wide width", 520, 3, true, {180, 288, 600}, 312},
           Case{"four at 700", 700, 4, true, {180, 468, 800}, 332},
           Case{"two narrow", 519, 2, true, {12, 495, 400}, 0},
           Case{"three narrow", 400, 3, true, {12, 376, 600}, 224},
       }) {
    const ResultCellsBand band = resultCellsBand(c.width, c.shown, c.button);
    EXPECT_EQ(band, c.band) << c.name;
    EXPECT_EQ(band.maxOffset(), c.maxOffset) << c.name;
  }
}

// One geometry for the header and the rows: the reference column and the
// parallel columns side by side from the inset, the text of a cell a gap
// short of the next column, the reference above the text when narrow.
TEST(SearchResultsLayout, TheColumnsGeometryPlacesTheReferenceAndEachColumnOnce) {
  struct Case {
    const char* name;
    int width;
    std::size_t shown;
    bool button;
    bool wide;
    double referenceColumn;
    double referenceText;
    std::vector<double> columnXs;
    double columnText;
    double singleText;
  };
  // The inset of 12 and a reference column of 168 put the first cell at 180, and the gap of 8
  // leaves 160 for the reference text. At 1280 the three columns are 349 apart: 180, 529, 878,
  // with 341 for text. When narrow the reference column is 0 wide, the reference gets the full 495
  // and the cells start at 12.
  for (const Case& c : {
           Case{"no column", 1280, 0, false, true, 168, 160, {180}, 192, 1088},
           Case{"three at 1280", 1280, 3, true, true, 168, 160, {180, 529, 878}, 341, 1048},
           Case{"four at 700", 700, 4, true, true, 168, 160, {180, 380, 580, 780}, 192, 468},
           Case{"two narrow", 519, 2, true, false, 0, 495, {12, 212}, 192, 495},
       }) {
    const ResultColumnsGeometry geometry = resultColumnsGeometry(c.width, c.shown, c.button);
    EXPECT_EQ(geometry.wide, c.wide) << c.name;
    EXPECT_EQ(geometry.referenceX, kResultRowInset) << c.name;
    EXPECT_EQ(geometry.referenceColumnWidth, c.referenceColumn) << c.name;
    EXPECT_EQ(geometry.referenceTextWidth(), c.referenceText) << c.name;
    for (std::size_t i = 0; i < c.columnXs.size(); ++i) EXPECT_EQ(geometry.columnX(i), c.columnXs[i]) << c.name << " " << i;
    EXPECT_EQ(geometry.columnTextWidth(), c.columnText) << c.name;
    EXPECT_EQ(geometry.singleTextWidth(), c.singleText) << c.name;
    EXPECT_EQ(geometry.band, resultCellsBand(c.width, c.shown, c.button)) << c.name;
    EXPECT_EQ(geometry.columnWidth, parallelColumnWidth(c.width, c.shown, c.button)) << c.name;
  }
}

// Five editions, A searched and three more shown: the picker lists all in
// catalog order, A can never be toggled, and with four shown the fifth waits
// until one is unchecked.
TEST(SearchResultsLayout, TheColumnsPickerChecksShownEditionsAndLocksWhatCannotChange) {
  testing::SearchWorld world;
  for (const char* key : {"A", "B", "C", "D", "E"}) {
    // B alone gets a name, so its label is that name while the others fall back to the
    // abbreviation.
    world.addEdition(std::string("bible.") + key + ".ormax",
                     testing::editionDocument(key, "en", "1:1:1 In the beginning\n",
                                              key == std::string("B") ? "  name: Bible B\n" : ""));
  }
  const BibleCatalog catalog = world.catalog();
  auto lines = [&](std::vector<std::string> shown) {
    std::vector<std::tuple<std::string, bool, bool>> out;
    for (const ColumnsPickerLine& line : columnsPickerLines(catalog, shown, "A")) {
      out.emplace_back(line.label, line.displayed, line.enabled);
    }
    return out;
  };
  using Line = std::tuple<std::string, bool, bool>;
  EXPECT_EQ(lines({"A", "B", "C", "D"}),
            (std::vector<Line>{{"A", true, false}, {"Bible B", true, true}, {"C", true, true}, {"D", true, true},
                               {"E", false, false}}));
  EXPECT_EQ(lines({"A", "C"}),
            (std::vector<Line>{{"A", true, false}, {"Bible B", false, true}, {"C", true, true}, {"D", false, true},
                               {"E", false, true}}));
  EXPECT_EQ(searchEditionLabel(&catalog, "B"), "Bible B");
  EXPECT_EQ(searchEditionLabel(&catalog, "gone"), "gone");
  EXPECT_EQ(searchEditionLabel(nullptr, "B"), "B");
}

// Ten rows of 50 from offset 0, a viewport 120 high.
ResultsScrollView viewAt(double offset, std::size_t first = 0, std::size_t count = 10, std::size_t rowCount = 1000) {
  // The end offset is 1000 * 50 - 120 = 49880. rows holds just the laid-out ones, count of them
  // from first; a row outside that range has no known position, which is what the estimates are
  // for. Changing viewportHeight afterwards leaves the end offset as it is.
  ResultsScrollView view{true, offset, 120, 0, 49880, rowCount, {}};
  for (std::size_t i = first; i < first + count; ++i) view.rows.push_back({i, 50.0 * static_cast<double>(i), 50});
  return view;
}

TEST(SearchResultsLayout, ThePageIsTheRowsPartlyInViewLessOne) {
  EXPECT_EQ(resultsKeyboardPageSize(ResultsScrollView{}), 10) << "before the first layout";
  EXPECT_EQ(resultsKeyboardPageSize(viewAt(0)), 2) << "rows 0, 1 and 2 overlap 0..120";
  EXPECT_EQ(resultsKeyboardPageSize(viewAt(25)), 2) << "rows 0..2 at 25..145";
  // A viewport of 40 shows row 0 alone; one less would be 0, so the page is held at 1 and a page
  // key still moves.
  ResultsScrollView one = viewAt(0);
  one.viewportHeight = 40;
  EXPECT_EQ(resultsKeyboardPageSize(one), 1);
  // The view covers 49.6 to 169.6. Rows 1, 2 and 3 count, which gives 2; counting row 0 as well
  // would give 3.
  ResultsScrollView edge = viewAt(49.6);
  EXPECT_EQ(resultsKeyboardPageSize(edge), 2) << "row 0 shows only 0.4 of a pixel: not counted";
}

TEST(SearchResultsLayout, PinningMovesALaidOutRowJustIntoView) {
  EXPECT_EQ(pinResultRowOffset(viewAt(0), 1, true), 0.0) << "in view already";
  EXPECT_EQ(pinResultRowOffset(viewAt(0), 4, true), 130.0) << "below: its bottom meets the viewport's";
  EXPECT_EQ(pinResultRowOffset(viewAt(300), 2, false), 100.0) << "above: its top meets the viewport's";
  // The view 110 to 140 lies inside row 2, 100 to 150, so neither edge shows and the direction
  // decides: 150 - 30 = 120 down, 100 up.
  ResultsScrollView tall = viewAt(0);
  tall.viewportHeight = 30;
  tall.offset = 110;
  EXPECT_EQ(pinResultRowOffset(tall, 2, true), 120.0) << "taller than the viewport, going down: the bottom";
  EXPECT_EQ(pinResultRowOffset(tall, 2, false), 100.0) << "going up: the top";
  EXPECT_EQ(pinResultRowOffset(viewAt(0), 40, true), std::nullopt) << "not laid out";
}

TEST(SearchResultsLayout, ARevealJumpsByEstimateWhenFarAndByLaidOutRowsWhenNear) {
  EXPECT_EQ(revealJumpOffset(viewAt(0), 999), 49880.0) << "the last row: the end";
  EXPECT_EQ(revealJumpOffset(viewAt(300, 5), 0), 0.0) << "the first row: the top";
  EXPECT_NEAR(revealJumpOffset(viewAt(0), 500), 49880.0 * 500 / 999, 1e-6) << "far: proportional";
  // Row 9 is the last laid-out one, at 9 * 50 = 450. Jumping there brings the target closer
  // without an estimate. The upward twin starts at row 40: 2000 - 120 = 1880.
  EXPECT_EQ(revealJumpOffset(viewAt(0), 15), 450.0) << "near below: the last laid-out row's offset";
  EXPECT_EQ(revealJumpOffset(viewAt(2000, 40), 35), 1880.0) << "near above: a viewport above the first";
  // The rule for near rows would again give 450, the present offset, and the view would stay put;
  // 450 + 120 = 570 keeps it moving.
  EXPECT_EQ(revealJumpOffset(viewAt(450), 15), 570.0) << "a target under a pixel away steps one viewport";
}

TEST(SearchResultsLayout, ReferencesOfRowsAndParallelCells) {
  SearchHit hit;
  hit.book = 43;
  hit.chapter = 3;
  hit.verseStart = hit.verseEnd = 16;
  EXPECT_EQ(utf16ToUtf8(numericSearchHitReference(hit)), "43 3:16");
  EXPECT_EQ(utf16ToUtf8(formatSearchHitReference(hit, {})), "43 3:16") << "a book the list lacks";
  EXPECT_EQ(utf16ToUtf8(formatSearchHitReference(hit, std::vector<BibleBook>{BibleBook{43, "John", {"Jn"}}})),
            "John 3:16");
  hit.verseEnd = 18;
  // The numeric form joins the verses with a hyphen, the verse reference with an en dash, so the
  // two strings are not interchangeable.
  EXPECT_EQ(utf16ToUtf8(numericSearchHitReference(hit)), "43 3:16-18");
  EXPECT_EQ(utf16ToUtf8(formatHitVerseReference(hit)), "3:16\u201318");
}

TEST(SearchResultsLayout, AParallelCellShowsAChipOnlyWhenItsVersesAreNumberedOtherwise) {
  testing::SearchWorld world;
  // O carries John 3:15-16 as one verse pair over the hit's unified key, 4:1
  // and 4:3 over another, and 3:16 alone over the third; "same" repeats a
  // verse's text under two numbers.
  world.addEdition("bible.o.ormax",
                   testing::editionDocument("O", "en",
                                            "43:3:15 Whosoever believeth.\n43:3:16 For God so loved.\n"
                                            "43:4:1 When therefore.\n43:4:3 He left Judaea.\n43:5:1 After this.\n"
                                            "43:5:2 Same text.\n43:5:3 Same text.\n",
                                            "versification:\n  remapping:\n    43003015: 43003016\n"
                                            "    43004001: 43004002\n    43004003: 43004002\n"
                                            "    43005003: 43005002\n"));
  const BibleCatalog catalog = world.catalog();
  const OrmaxBible& other = *catalog.byAbbr("O");
  SearchHit hit;
  hit.book = 43;
  hit.chapter = 3;
  hit.verseStart = hit.verseEnd = 16;
  struct Case {
    std::int64_t unified;
    std::optional<std::string> chip;
    std::string text;
  };
  // A unified key packs book, chapter and verse: 43003016 is 43 3:16. O's 3:15 is mapped onto it
  // beside its own 3:16, giving one range. 4:1 and 4:3 are not adjacent, so they are listed with a
  // semicolon. 5:1 is not remapped but differs from the hit's 3:16, so it has a chip too. The last
  // key matches no verse: empty text, no chip.
  for (const Case& c : {Case{43003016, "3:15\u201316", "Whosoever believeth. For God so loved."},
                        Case{43004002, "4:1; 4:3", "When therefore. He left Judaea."},
                        Case{43005001, "5:1", "After this."}, Case{43005002, "5:2\u20133", "Same text."},
                        Case{43009009, std::nullopt, ""}}) {
    hit.unifiedKeys = {c.unified};
    const std::vector<const Verse*> verses = alignedVersesForHit(other, hit);
    EXPECT_EQ(utf16ToUtf8(joinedPlainTextFromVerses(verses)), c.text) << c.unified;
    const std::optional<std::u16string> chip = parallelHitCell(other, hit);
    EXPECT_EQ(chip ? std::optional<std::string>(utf16ToUtf8(*chip)) : std::nullopt, c.chip) << c.unified;
  }
  SearchHit own = hit;
  own.unifiedKeys = {43003016};
  own.chapter = 3;
  own.verseStart = own.verseEnd = 16;
  world.addEdition("bible.p.ormax", testing::editionDocument("P", "en", "43:3:16 For God so loved.\n"));
  const BibleCatalog both = world.catalog();
  EXPECT_EQ(parallelHitCell(*both.byAbbr("P"), own), std::nullopt) << "the same numbering: no chip";
}

TEST(SearchResultsLayout, JoinedVersesCarryTheirNotesRelabelledAcrossTheText) {
  Verse first;
  first.text = u"In the beginning God";
  first.notes = VerseNotes{{u"beginning", u"First note."}, {u"God", u"Second note."}};
  // Same text and same notes: dropping it drops its notes too, or there would be five instead of
  // three.
  Verse repeated = first;
  Verse second;
  second.text = u"and the earth";
  second.notes = VerseNotes{{u"earth", u"Third note."}};
  const std::vector<const Verse*> verses{&first, &repeated, &second};
  const JoinedVerseText joined = joinedVerseTextWithNotes(verses);
  EXPECT_EQ(utf16ToUtf8(joined.text), "In the beginning God and the earth") << "the repeated verse is taken once";
  ASSERT_EQ(joined.notes.size(), 3u);
  // A position is the end of the noted word: "In the beginning" is 16 long. The second verse
  // starts at 20 + 1 = 21, so the end of "earth", 13 in its own text, becomes 34.
  const std::vector<std::tuple<std::string, std::int64_t, std::int64_t, std::string>> expected = {
      {"a", 0, 16, "First note."}, {"b", 1, 20, "Second note."}, {"c", 2, 34, "Third note."}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [label, index, position, text] = expected[i];
    EXPECT_EQ(joined.notes[i].label, label);
    EXPECT_EQ(joined.notes[i].index, index);
    EXPECT_EQ(joined.notes[i].position, position) << "the second verse's note counts the text and space before it";
    EXPECT_EQ(utf16ToUtf8(joined.notes[i].text), text);
  }

  // Notes stop at the 26th, whatever the verses hold.
  std::vector<Verse> many(10);
  std::vector<const Verse*> manyVerses;
  for (std::size_t v = 0; v < many.size(); ++v) {
    // The last letter makes the ten texts differ, since equal ones would be taken once. They hold
    // 30 notes; eight verses use 24 labels, and the ninth gets y and z.
    many[v].text = u"one two three " + std::u16string(1, static_cast<char16_t>(u'a' + v));
    many[v].notes = VerseNotes{{u"one", u"1"}, {u"two", u"2"}, {u"three", u"3"}};
    manyVerses.push_back(&many[v]);
  }
  const JoinedVerseText capped = joinedVerseTextWithNotes(manyVerses);
  ASSERT_EQ(capped.notes.size(), 26u);
  EXPECT_EQ(capped.notes.back().label, "z");
  EXPECT_EQ(capped.notes.back().index, 25);
  EXPECT_TRUE(joinedVerseTextWithNotes(std::vector<const Verse*>{}).notes.empty());
}

// What an assistive tool reads for a row: the reference, then each shown
// column's text, prefixed with its edition's name once there are two; a
// column numbered otherwise carries its chip, one lacking the verse a dash.
TEST(SearchResultsLayout, ARowIsNamedWithItsReferenceAndEveryShownColumn) {
  testing::SearchWorld world;
  // A holds the verse under the hit's own number, O under 3:15 mapped to the same key, and E not
  // at all.
  world.addEdition("bible.a.ormax", testing::editionDocument("A", "en", "43:3:16 For God so loved.\n"));
  world.addEdition("bible.o.ormax",
                   testing::editionDocument("O", "en", "43:3:15 Whosoever believeth.\n",
                                            "  name: Other\nversification:\n  remapping:\n"
                                            "    43003015: 43003016\n"));
  world.addEdition("bible.e.ormax", testing::editionDocument("E", "en", "1:1:1 In the beginning\n"));
  const BibleCatalog catalog = world.catalog();
  SearchHit hit;
  hit.book = 43;
  hit.chapter = 3;
  hit.verseStart = hit.verseEnd = 16;
  hit.unifiedKeys = {43003016};
  hit.text = u"For God so loved.";
  const std::vector<BibleBook> books{BibleBook{43, "John", {"Jn"}}};
  const AppLocalizations en(AppLocale::en);
  const AppLocalizations fr(AppLocale::fr);
  struct Case {
    const AppLocalizations* l10n;
    std::vector<std::string> shown;
    std::string name;
  };
  // The prefix appears from two columns on, so A alone reads like none. "gone" is not in the
  // catalog and is named by its abbreviation. French puts a space before the colon; the book name
  // comes from the list, not the language.
  for (const Case& c : {
           Case{&en, {}, "John 3:16 For God so loved."},
           Case{&en, {"A"}, "John 3:16 For God so loved."},
           Case{&en, {"A", "O"}, "John 3:16 A: For God so loved. Other: 3:15 Whosoever believeth."},
           Case{&en, {"A", "E", "gone"}, "John 3:16 A: For God so loved. E: \u2014 gone: \u2014"},
           Case{&fr, {"A", "O"}, "John 3:16 A : For God so loved. Other : 3:15 Whosoever believeth."},
       }) {
    EXPECT_EQ(searchResultRowName(*c.l10n, hit, books, &catalog, c.shown, "A"), c.name) << c.name;
  }
}

}  // namespace
}  // namespace lumenar
