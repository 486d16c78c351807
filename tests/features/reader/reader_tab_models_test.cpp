/*
 * Checks the reader's models without a window: navigation, titles, toolbar and picker geometry,
 * the state of the chapter area, and the verse flash. Nearly all of these are functions that take
 * a canon, a catalog state or sizes and return a value to compare, with an empty optional for
 * "nothing to do" or "nowhere to go". The flash is the exception: it is an object that remembers
 * what it received, so the order of the calls in its tests matters. Navigation, titles and picker
 * lists share one small canon with gaps in it.
 */
#include "features/reader/models/reader_tab_model.h"

#include <gtest/gtest.h>

#include "features/reader/models/passage_picker_model.h"
#include "features/reader/models/reader_display_options_model.h"
#include "features/reader/models/reader_verse_flash.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

// The sort order repeats the uid, so the sample books stand in the order of their numbers.
ReadableCanonBook book(std::int64_t uid, std::string name, std::vector<std::int64_t> chapters) {
  BibleBook row;
  row.uid = uid;
  row.name = std::move(name);
  row.sortOrder = uid;
  return {row, std::move(chapters)};
}

// Genesis 1-3 and 5, Exodus 2-4, Malachi 1 (Old Testament); Matthew 1-2 (New).
ReadableCanon sampleCanon(bool testaments = true) {
  // Exodus starts at chapter 2 and Genesis lacks 4, so a function that assumes chapter 1 or counts
  // by one gives a wrong answer.
  std::vector<ReadableCanonBook> books{book(1, "Genesis", {1, 2, 3, 5}), book(2, "Exodus", {2, 3, 4}),
                                       book(39, "Malachi", {1}), book(40, "Matthew", {1, 2})};
  std::vector<ReadableCanonTestament> groups;
  if (testaments) {
    // The first group has no title of its own and the second has one, which covers both sources of
    // a header in the picker.
    groups.push_back({{"ot", ""}, {books[0], books[1], books[2]}});
    groups.push_back({{"nt", "Nouveau"}, {books[3]}});
  }
  return ReadableCanon(books, groups);
}

ReaderLocation at(std::int64_t b, std::int64_t c) { return {b, c, std::nullopt}; }

TEST(ReaderNavigation, FourTargetsSkipWhatTheEditionLacksAndStopAtTheEnds) {
  const ReadableCanon canon = sampleCanon();
  struct Case {
    const char* name;
    ReaderLocation from;
    ReaderNavigationTargets targets;
  };
  // The targets are the previous book, previous chapter, next chapter and next book. A book target
  // is that book's first present chapter, so Exodus is entered at 2. From Exodus 2 the previous
  // book is Genesis 1, but the previous chapter is Genesis 5, the last one there. From Genesis 5
  // both forward targets meet at Exodus 2.
  const Case cases[] = {
      {"first chapter of the first book", at(1, 1), {std::nullopt, std::nullopt, at(1, 2), at(2, 2)}},
      {"a later chapter of the first book", at(1, 5), {std::nullopt, at(1, 3), at(2, 2), at(2, 2)}},
      {"over a missing chapter", at(1, 3), {std::nullopt, at(1, 2), at(1, 5), at(2, 2)}},
      {"first chapter of a book", at(2, 2), {at(1, 1), at(1, 5), at(2, 3), at(39, 1)}},
      {"last chapter of the last book", at(40, 2), {at(39, 1), at(40, 1), std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(readerNavigationTargets(&canon, c.from), c.targets) << c.name;
  // A null canon, no location and an empty canon all give four empty targets.
  EXPECT_EQ(readerNavigationTargets(nullptr, at(1, 1)), ReaderNavigationTargets{});
  EXPECT_EQ(readerNavigationTargets(&canon, std::nullopt), ReaderNavigationTargets{});
  EXPECT_EQ(readerNavigationTargets(&ReadableCanon::empty(), at(1, 1)), ReaderNavigationTargets{});
}

TEST(ReaderOmnibox, FieldTitleAndRows) {
  const ReadableCanon canon = sampleCanon();
  // Returns the text to put into the field, or nothing when the field should be left alone. The
  // verse does not appear in it.
  EXPECT_EQ(readerPassageFieldUpdate("", &canon, ReaderLocation{2, 3, 7}), "Exodus 3");
  EXPECT_EQ(readerPassageFieldUpdate("Exodus 3", &canon, at(2, 3)), std::nullopt) << "already there";
  // Without a canon there is no book name, so what was typed stays.
  EXPECT_EQ(readerPassageFieldUpdate("typed", nullptr, at(2, 3)), std::nullopt);
  EXPECT_EQ(readerTabTitle(5, &canon, ReaderLocation{1, 5, 3}), "Genesis 5");
  // Tab id 0 gets no title, even with a canon and a location that would give one.
  EXPECT_EQ(readerTabTitle(0, &canon, at(1, 5)), std::nullopt);
  EXPECT_EQ(readerTabTitle(5, nullptr, at(1, 5)), std::nullopt);
  // 24 pixels of padding: 479 inside is three rows, 480 one.
  EXPECT_FALSE(readerOmniboxIsOneRow(503));
  EXPECT_TRUE(readerOmniboxIsOneRow(504));
}

TEST(ReaderOmnibox, TheToolbarWrapsItsOneRowAndTakesThreeRowsUnder480Pixels) {
  // Previous, field, next, edition: natural sizes as the factory theme draws them.
  const std::array<Size, kReaderToolbarGroups> groups{Size{80, 34}, Size{234, 54}, Size{80, 34}, Size{284, 40}};
  struct Case {
    double width;
    std::array<Point, kReaderToolbarGroups> origins;
    double height;
  };
  // The gap between groups is 8. At 1256 the four take 702, so they start at (1256 − 702) / 2 =
  // 277. At 659 the first three take 410 and start at 124, the half pixel dropped. A later line
  // starts 4 below the 54-pixel one and counts as 44 high: the edition group sits at 58 + 2 = 60,
  // and the total is 58 + 44 = 102. With three rows it is 106 + 44 = 150.
  const Case cases[] = {
      // All four on one centred line, each centred in the 54-pixel line.
      {1256, {Point{277, 10}, {365, 0}, {607, 10}, {695, 7}}, 54},
      // The same row wrapped: the edition group on a second line, 4 below.
      {659, {Point{124, 10}, {212, 0}, {454, 10}, {187, 60}}, 102},
      {480, {Point{35, 10}, {123, 0}, {365, 10}, {98, 60}}, 102},
      // Three rows 4 apart: the field, the two navigation groups, the edition group.
      {479, {Point{155, 63}, {122, 0}, {243, 63}, {97, 108}}, 150},
      // Narrower than the edition group: it keeps its width from the left.
      {250, {Point{41, 63}, {8, 0}, {129, 63}, {0, 108}}, 150},
  };
  for (const Case& c : cases) {
    const ReaderToolbarPlacement placement = readerToolbarPlacement(groups, c.width);
    EXPECT_EQ(placement.origins, c.origins) << "at " << c.width;
    EXPECT_EQ(placement.height, c.height) << "at " << c.width;
  }
  // The natural width is 80 + 234 + 80 + 284 with three gaps of 8, so 702. Both widths come from
  // the groups alone.
  const ReaderToolbarWidths widths = readerToolbarWidths(groups);
  EXPECT_EQ(widths.minimum, 284) << "the widest group, whatever width the toolbar had";
  EXPECT_EQ(widths.natural, 702) << "all four on one line";
}

TEST(ReaderTabBodyTest, TheFirstThatAppliesFillsTheChapterArea) {
  const AppLocalizations en(AppLocale::en);
  TempFolder folder;
  folder.write("bibles/bible.a.ormax",
               "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: a\n  language: en\n---\n1:1:1 x\n");
  const BibleCatalog loaded = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));
  // The folder does not exist; loading it still gives a catalog, one without editions.
  const BibleCatalog empty = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("none"));
  using V = AsyncValue<BibleCatalog>;
  const V failed = V::withError(std::make_exception_ptr(std::runtime_error("gone")));
  // The states are tried in order: loading, failed, no edition, no readable chapter, and last the
  // chapter itself.
  EXPECT_EQ(readerTabBody(V::loading(), std::nullopt, en).kind, ReaderTabBodyKind::loading);
  EXPECT_EQ(readerTabBody(failed, std::nullopt, en),
            (ReaderTabBody{ReaderTabBodyKind::catalogFailed,
                           "Could not load bundled Bibles: " + describeBibleCatalogLoadError(failed.error())}));
  EXPECT_EQ(readerTabBody(V::withData(empty), std::nullopt, en),
            (ReaderTabBody{ReaderTabBodyKind::noEdition,
                           "No Bible edition is loaded. Add a `.ormax` under the data folder `bibles/`."}));
  // The catalog has an edition, so the missing location is what leads to this message.
  EXPECT_EQ(readerTabBody(V::withData(loaded), std::nullopt, AppLocalizations(AppLocale::fr)),
            (ReaderTabBody{ReaderTabBodyKind::noReadableChapters, "Cette édition n'a pas de chapitres lisibles."}));
  // A reload that still holds its catalog keeps the chapter on screen instead of the loading
  // state.
  EXPECT_EQ(readerTabBody(V::withData(loaded).reloading(), at(1, 1), en).kind, ReaderTabBodyKind::chapter);

  EXPECT_FALSE(readerShowsEditionSelector(V::withData(empty)));
  EXPECT_EQ(readerInfoButtonMeta(V::withData(empty), std::nullopt), nullptr);
  EXPECT_TRUE(readerShowsEditionSelector(V::withData(loaded)));
  // No edition is named yet, so the button falls back to the first one. The check stops the test
  // because the pointer is dereferenced next.
  ASSERT_NE(readerInfoButtonMeta(V::withData(loaded), std::nullopt), nullptr) << "the first edition meanwhile";
  EXPECT_EQ(readerInfoButtonMeta(V::withData(loaded), std::nullopt)->abbr, "a");
  // An abbreviation does not help when the catalog failed to load.
  EXPECT_EQ(readerInfoButtonMeta(failed, std::string("a")), nullptr);
}

TEST(PassagePickerPlacementTest, BelowWhenThereIsRoomElseTheLargerSide) {
  struct Case {
    const char* name;
    double windowHeight, fieldY, fieldHeight;
    PassagePickerPlacement placement;
  };
  // Below wins as soon as it has room enough, even if there is more above: 134 against 598 in the
  // first case. In the second, 80 pixels under the field leave 64, so it goes above with 680 − 12
  // = 668. In the third the sides offer 34 and 48, in the fourth 64 and 38; the larger is taken
  // and its height raised to 100.
  const Case cases[] = {
      // The field's bottom edge 150 above the window's bottom: 150 − 4 − 12 = 134 below.
      {"room below", 800, 610, 40, {true, 30, 654, 0, 134}},
      {"little room below, more above", 800, 680, 40, {false, 30, 0, 124, 668}},
      {"both under 100: the larger side, still 100 high", 150, 60, 40, {false, 30, 0, 94, 100}},
      {"both under 100, below larger", 170, 50, 40, {true, 30, 94, 0, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passagePickerPlacement(c.windowHeight, 30, c.fieldY, c.fieldHeight), c.placement) << c.name;
  }
  // 80 pixels under the field and 300 above: above, 300 high, its bottom 4 over the field.
  const PassagePickerPlacement above = passagePickerPlacement(1000, 0, 312, 608);
  EXPECT_FALSE(above.below);
  EXPECT_EQ(above.maxHeight, 300);
  // The bottom inset is measured up from the window's lower edge, so it is taken from the window
  // height to get the picker's own lower edge, 308.
  EXPECT_EQ(1000 - above.bottomInset, 312 - 4);
}

TEST(PassagePickerLists, BooksByTestamentAndTheChaptersOfTheSelection) {
  const AppLocalizations en(AppLocale::en);
  const ReadableCanon canon = sampleCanon();
  // The selection holds a book and a chapter; verse 9 is dropped.
  const PassagePickerSelection genesis5 = passagePickerSelectionAt({1, 5, 9});
  const PassagePickerBooks books = passagePickerBooks(canon, genesis5, en);
  EXPECT_EQ(books.layout, PassagePickerBooksLayout::linkedTestaments);
  EXPECT_EQ(books.width, 320);
  // A title in the edition wins over the interface language, so "Nouveau" shows in an English
  // interface, while the untitled group gets the localized name.
  EXPECT_EQ(books.headers, (std::vector<std::string>{"Old Testament", "Nouveau"}));
  ASSERT_EQ(books.rows.size(), 3u);
  // Rows pair the testaments by position, first book with first book. There are as many rows as
  // the longer column has books.
  EXPECT_EQ(books.rows[0], (std::vector<std::optional<PassagePickerItem>>{PassagePickerItem{1, "Genesis", true},
                                                                          PassagePickerItem{40, "Matthew", false}}));
  EXPECT_EQ(books.rows[2][1], std::nullopt) << "an empty cell where the New Testament has no third book";

  // Without testament groups each book gets its own row, with no headers and a narrower list.
  const PassagePickerBooks plain = passagePickerBooks(sampleCanon(false), genesis5, en);
  EXPECT_EQ(plain.layout, PassagePickerBooksLayout::plain);
  EXPECT_EQ(plain.width, 180);
  EXPECT_TRUE(plain.headers.empty());
  EXPECT_EQ(plain.rows.size(), 4u);

  const std::vector<PassagePickerItem> chapters = passagePickerChapters(canon, genesis5);
  // The missing chapter 4 leaves no hole: 5 follows 3, and the selected mark goes by chapter
  // number, not by position.
  EXPECT_EQ(chapters, (std::vector<PassagePickerItem>{{1, "1", false}, {2, "2", false}, {3, "3", false}, {5, "5", true}}));
  EXPECT_TRUE(passagePickerChapters(canon, {66, 1}).empty());
}

TEST(PassagePickerLists, ChoosingABookKeepsTheChapterWhenItCan) {
  const ReadableCanon canon = sampleCanon();
  // Exodus has a chapter 3, so the number carries over. It has no 5, so the next check lands on 2,
  // the first chapter Exodus has.
  EXPECT_EQ(passagePickerSelectBook(canon, {1, 3}, 2), (PassagePickerSelection{2, 3}));
  EXPECT_EQ(passagePickerSelectBook(canon, {1, 5}, 2), (PassagePickerSelection{2, 2})) << "its first chapter";
  // An unknown book leaves the selection exactly as it was.
  EXPECT_EQ(passagePickerSelectBook(canon, {1, 5}, 66), (PassagePickerSelection{1, 5})) << "not in the canon";
  EXPECT_EQ(passagePickerPick({2, 2}, 4), (ReaderLocation{2, 4, std::nullopt}));
  EXPECT_EQ(readerTestamentTitle({"nt", ""}, AppLocalizations(AppLocale::pt)), "Novo Testamento");
  // A testament id without a title or a known name is shown as the id itself.
  EXPECT_EQ(readerTestamentTitle({"dc", ""}, AppLocalizations(AppLocale::pt)), "dc");
}

TEST(ReaderDisplayOptions, OneEntryCheckedWhileNumbersShow) {
  const AppLocalizations fr(AppLocale::fr);
  // While the setting loads the entry is checked, in line with the default of showing the numbers.
  EXPECT_EQ(readerDisplayOptionsEntry(AsyncValue<bool>::loading(), fr),
            (ReaderDisplayOptionsEntry{"Afficher les numéros de versets", "__verse_numbers__", true}));
  EXPECT_FALSE(readerDisplayOptionsEntry(AsyncValue<bool>::withData(false), fr).checked);
  EXPECT_TRUE(readerDisplayOptionsToggles(std::string("__verse_numbers__")));
  // No chosen entry must not toggle the setting.
  EXPECT_FALSE(readerDisplayOptionsToggles(std::nullopt));
}

// The answer of receive() depends on the location it was given last, so each call here prepares
// the next.
TEST(ReaderVerseFlashTest, WhichLocationsStartAFlash) {
  ReaderVerseFlash flash;
  EXPECT_TRUE(flash.receive({43, 3, 16}));
  EXPECT_EQ(flash.verse(), 16);
  EXPECT_FALSE(flash.receive({43, 3, 16})) << "the same location rebuilt before its verse is dropped";
  // Starts nothing, but is remembered as the last location, which is why the same verse counts as
  // a new request two calls later.
  EXPECT_FALSE(flash.receive({43, 3, std::nullopt}));
  EXPECT_EQ(flash.verse(), 16) << "dropping the verse from the tab does not end the flash";
  EXPECT_TRUE(flash.receive({43, 3, 16})) << "the same verse asked for again";
  EXPECT_TRUE(flash.receive({43, 4, 16})) << "the same number in another chapter";
  // Each flash has its own generation, and this one is kept so that it can be ended after a newer
  // flash has begun.
  const std::uint64_t current = flash.generation();
  EXPECT_TRUE(flash.receive({43, 4, 2}));
  flash.finish(current);
  EXPECT_EQ(flash.verse(), 2) << "an older flash's end leaves a newer one alone";
}

TEST(ReaderVerseFlashTest, HighlightFadesAndTheTabDropsTheVerse) {
  ReaderVerseFlash flash;
  EXPECT_EQ(flash.highlightAlpha(), std::nullopt);
  flash.receive({1, 1, 3});
  // The full highlight is 0.25 and shrinks with the fade: at 0.5 it is 0.25 × 0.5 = 0.125. A
  // finished fade gives no highlight at all instead of an alpha of 0.
  EXPECT_EQ(flash.highlightAlpha(), 0.25);
  flash.setFade(0.5);
  EXPECT_EQ(flash.highlightAlpha(), 0.125);
  flash.setFade(1);
  EXPECT_EQ(flash.highlightAlpha(), std::nullopt);
  // The fade only removes the highlight; finish() with the current generation is what clears the
  // verse.
  flash.finish(flash.generation());
  EXPECT_EQ(flash.verse(), std::nullopt);

  // Gives the location to store, without its verse, only while the tab still holds the flashed
  // verse. Otherwise there is nothing to store, so a newer location is not overwritten.
  EXPECT_EQ(readerLocationWithoutFlashVerse(ReaderLocation{1, 1, 3}, 3), (ReaderLocation{1, 1, std::nullopt}));
  EXPECT_EQ(readerLocationWithoutFlashVerse(ReaderLocation{1, 2, 5}, 3), std::nullopt) << "the tab moved on";
  EXPECT_EQ(readerLocationWithoutFlashVerse(std::nullopt, 3), std::nullopt);
}

TEST(ReaderVerseFlashTest, ScrollTargets) {
  // A verse from 1000 to 1100 in a 400-pixel view: its middle at the view's middle.
  EXPECT_EQ(verseFlashScrollTarget(1000, 1100, 400, 0, 5000), 850);
  EXPECT_EQ(verseFlashScrollTarget(1000, 1100, 400, 850, 5000), std::nullopt) << "already there";
  // The middle is 65, and 65 − 200 is below zero, so the target is held at 0, where the view
  // already is.
  EXPECT_EQ(verseFlashScrollTarget(50, 80, 400, 0, 5000), std::nullopt) << "near the start the view stays at 0";
  // The middle is 4925, so centering asks for 4725, beyond the largest offset of 4600.
  EXPECT_EQ(verseFlashScrollTarget(4900, 4950, 400, 0, 4600), 4600) << "as far as the range allows";
  // The verse is 600 high in a view of 400. Centering would give 1100 and hide its first 100
  // pixels.
  EXPECT_EQ(verseFlashScrollTarget(1000, 1600, 400, 0, 5000), 1000) << "taller than the view: its start on top";
}

}  // namespace
}  // namespace lumenar
