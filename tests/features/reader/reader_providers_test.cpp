/*
 * Checks the cells that decide what a reader tab shows: its edition, canon, location, typographic
 * profile and verse numbers. What a tab was told is stored in one set of cells, and what it shows
 * is derived from those, the saved settings and the catalog, so several tests read both sides
 * after a change. The catalog cell starts as loading, and files written by a test count only after
 * load() has read the folder again. Saved preferences are asynchronous: their tasks are settled on
 * the fixture's loop before the results are compared.
 */
#include "features/reader/providers/reader_providers.h"

#include <gtest/gtest.h>

#include "core/workspace/workspace_tabs_provider.h"
#include "features/reader/providers/reader_tab_actions.h"
#include "features/reader/providers/reader_typographic_provider.h"
#include "features/reader/reader_fixture.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/providers/typography_runtime_prefs_provider.h"
#include "core/formatting/profile_list_file.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"

namespace lumenar {
namespace {

using reader_test::bibleDocument;
using reader_test::ReaderFixture;

// Genesis 1-2 and 50 (no 3-49), Exodus 1, Jude 1 (a one-chapter book), John 3,
// Revelation 22.
constexpr const char* kEnglishBody =
    "1:1:1 In the beginning.\n1:1:2 And the earth.\n1:2:1 Thus.\n1:50:1 So Joseph died.\n1:50:26 In a coffin.\n"
    "2:1:1 These are the names.\n43:3:16 For God so loved.\n43:3:17 For God sent.\n"
    "65:1:1 Jude.\n65:1:5 I will remind you.\n66:22:21 The grace.\n";

// Takes the sources of the edition from the weakest to the strongest, so each step shows the new
// one winning over those before it.
TEST(ReaderEdition, FollowsTheTabThenTheSavedDefaultThenTheInterfaceLanguage) {
  ReaderFixture f(AppLocale::fr);
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  f.write("bible.b.ormax", bibleDocument("fr1", "fr", kEnglishBody));
  f.write("bible.c.ormax", bibleDocument("fr2", "fr", kEnglishBody));
  Container& c = f.container();
  // The fixture starts with a loading catalog, and there is no edition to name until load()
  // replaces it.
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), std::nullopt) << "while the catalog loads";
  f.load();

  // The English edition comes first by file name, yet the French one wins, and of the two French
  // editions the first is taken.
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "fr1") << "auto, French interface";
  c.notifier(searchDefaultEditionAbbrProvider).setAbbr("fr2");
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "fr2");
  // The cell is keyed by tab id, so only tab 1 changes; tab 2 below still follows the saved
  // default.
  c.set(readerUiEditionAbbrProvider(1), std::string("en1"));
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "en1");
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(2)), "fr2") << "another tab keeps the defaults";

  // The chosen edition goes away: the defaults apply, the choice stays and
  // counts again when the edition is back.
  f.remove("bible.a.ormax");
  // Removing the file changes nothing by itself, since the cell holds the catalog as it was last
  // loaded.
  f.load();
  // The fallback is the saved default fr2, not fr1, which the interface language alone would give.
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "fr2");
  EXPECT_EQ(c.read(readerUiEditionAbbrProvider(1)), "en1");
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  f.load();
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "en1");
}

TEST(ReaderEdition, NoneWithoutAUsableCatalog) {
  ReaderFixture f;
  Container& c = f.container();
  // No document has been written yet, so this gives a loaded catalog without editions, a different
  // state from one that is still loading.
  f.load();
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), std::nullopt) << "no edition";
  // Without an edition the canon is null. An edition that has nothing readable gives an empty
  // canon instead, as a later test shows.
  EXPECT_EQ(c.read(readerCanonProvider(1)), nullptr);
  EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), std::nullopt);

  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  // The catalog is kept here because the reloading state below has to be built around it.
  const BibleCatalog catalog = f.load();
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "en1");
  // A reload keeps the catalog it replaces: the tab goes on reading.
  c.setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::withData(catalog).reloading());
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "en1");
  c.setOverride(bibleCatalogProvider,
                AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("broken"))));
  // This error state is made from the exception alone and holds no earlier catalog, so the edition
  // and the location both disappear, unlike during a reload.
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), std::nullopt);
  EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), std::nullopt);
}

TEST(ReaderLocationCells, TheShownLocationIsAlwaysAPresentChapter) {
  ReaderFixture f;
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  f.load();
  Container& c = f.container();
  // Nothing is stored for the tab, so it opens at the first chapter of the first book, without a
  // verse.
  EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), (ReaderLocation{1, 1, std::nullopt})) << "a new tab";

  struct Case {
    const char* name;
    ReaderLocation stored;
    ReaderLocation shown;
  };
  // The nearest present book or chapter stands in for a missing one. Genesis 26 is 24 away from
  // both 2 and 50, so the lower wins; 27 is 25 from 2 but 23 from 50. Book 54 is 11 away from both
  // 43 and 65, and John then offers only chapter 3. The verse is carried over unchecked:
  // Revelation 22 has no verse 5 here, but 5 stays.
  const Case cases[] = {
      {"present, verse kept", {43, 3, 16}, {43, 3, 16}},
      {"a book past the last one", {70, 1, 5}, {66, 22, 5}},
      {"a chapter past the last one", {1, 51, 7}, {1, 50, 7}},
      {"a missing chapter between two: the lower on a tie", {1, 26, 1}, {1, 2, 1}},
      {"a missing chapter nearer the upper one", {1, 27, std::nullopt}, {1, 50, std::nullopt}},
      {"a missing book between two: the first on a tie", {54, 1, std::nullopt}, {43, 3, std::nullopt}},
  };
  for (const Case& k : cases) {
    c.set(readerLocationProvider(1), k.stored);
    EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), k.shown) << k.name;
    // The correction lives only in the derived cell, so reading it must not write the nearest
    // chapter back over what was stored.
    EXPECT_EQ(c.read(readerLocationProvider(1)), k.stored) << "the stored location stays as it was told";
  }
}

TEST(ReaderLocationCells, AnEditionWithoutReadableChaptersShowsNoLocation) {
  ReaderFixture f;
  // Verses only in a book that the edition's own table does not list.
  f.write("bible.a.ormax", bibleDocument("odd", "en", "70:1:1 Nothing to read.\n"));
  f.load();
  Container& c = f.container();
  // An assertion that stops the test, because the next line dereferences the pointer.
  ASSERT_NE(c.read(readerCanonProvider(1)), nullptr);
  EXPECT_TRUE(c.read(readerCanonProvider(1))->isEmpty());
  // The edition is there and its canon is not null, but with no chapter to fall back on even the
  // first location is missing.
  EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), std::nullopt);
}

TEST(ReaderTabActions, NavigatingStoresTheLocationAndNamesTheTab) {
  ReaderFixture f;
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  f.write("bible.b.ormax", bibleDocument("en2", "en", kEnglishBody));
  Container& c = f.container();
  // Makes the first workspace tab a reader tab, and is set before the tabs are first read below.
  c.setOverride(workspaceFirstTabKindProvider, WorkspaceTabKind::reader);
  // Reads the tabs anew at each call, so it sees a title changed in between. The id must be that
  // of an open tab, since the result is dereferenced.
  auto titleOf = [&](int id) { return c.read(workspaceTabsProvider).tab(id)->title; };
  // With the catalog still loading there is no location, and the sync must leave the title unset.
  syncReaderTabTitle(c, 1);
  EXPECT_EQ(titleOf(1), std::nullopt) << "nothing shown yet";
  f.load();
  syncReaderTabTitle(c, 1);
  EXPECT_EQ(titleOf(1), "Genesis 1") << "after the first chapter shows";

  // One call both stores the location and renames the tab, with no separate sync. The verse is
  // stored but does not show in the title.
  navigateReader(c, 1, {43, 3, 16});
  EXPECT_EQ(c.read(readerLocationProvider(1)), (ReaderLocation{43, 3, 16}));
  EXPECT_EQ(titleOf(1), "John 3");
  // Id 0 has a location cell like the others but no workspace tab behind it.
  navigateReader(c, 0, {2, 1, std::nullopt});
  EXPECT_EQ(c.read(readerLocationProvider(0)), (ReaderLocation{2, 1, std::nullopt}));
  EXPECT_EQ(titleOf(1), "John 3") << "the standalone page renames no tab";

  // Another edition starts at its first chapter even where the old location exists.
  chooseReaderEdition(c, 1, "en2");
  EXPECT_EQ(c.read(readerEffectiveEditionAbbrProvider(1)), "en2");
  // The stored location is cleared, not set to Genesis 1; the first chapter comes from the derived
  // cell. John 3 exists in en2 too, so the reset does not depend on the chapter being absent.
  EXPECT_EQ(c.read(readerLocationProvider(1)), std::nullopt);
  EXPECT_EQ(c.read(readerEffectiveLocationProvider(1)), (ReaderLocation{1, 1, std::nullopt}));
  syncReaderTabTitle(c, 1);
  EXPECT_EQ(titleOf(1), "Genesis 1");
}

// Runs typed texts against the edition of tab 1, with its gaps. A leading "#" and outer spaces are
// ignored, and a text that yields no present chapter gives no location.
TEST(ReaderPassageInput, ReadsWhatATypedReferenceSearchReads) {
  ReaderFixture f;
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  f.load();
  Container& c = f.container();
  struct Case {
    const char* text;
    std::optional<ReaderLocation> location;
  };
  // A missing chapter gives nothing here, while a stored location would move to the nearest one. A
  // chapter typed alone gets a verse: John 3 becomes 3:16, since 16 is the first verse of that
  // chapter in the sample. The bytes ff fe are not valid UTF-8 and must also end as no location.
  const Case cases[] = {
      {"John 3:16", ReaderLocation{43, 3, 16}},
      {"  #Jn 3:17 ", ReaderLocation{43, 3, 17}},
      {"John 3", ReaderLocation{43, 3, 16}},  // the chapter's first verse the edition has
      {"Gen 50", ReaderLocation{1, 50, 1}},
      {"Jude 5", ReaderLocation{65, 1, 5}},  // one chapter: a lone number is a verse
      {"Rev 22:21", ReaderLocation{66, 22, 21}},
      {"John 4:1", std::nullopt},  // the edition lacks that chapter
      {"Psalm 23", std::nullopt},
      {"nothing at all", std::nullopt},
      {"   ", std::nullopt},
      {"#", std::nullopt},
      {" # ", std::nullopt},
      {"\xff\xfe", std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(resolveReaderLocationInput(c, 1, k.text), k.location) << k.text;
}

TEST(ReaderPassageInput, TheEditionsOwnBookNamesAndTheFallbackToWhereTheTabStands) {
  ReaderFixture f(AppLocale::fr);
  // Gives book 43 the name Jean, so that the typed French name can be found through the edition's
  // own table.
  const std::string frenchBooks =
      "books:\n  book:\n    - UID: 43\n      Name: Jean\n      Abbreviations: Jn\n      SortOrder: 43\n";
  f.write("bible.a.ormax",
          bibleDocument("fr1", "fr", "43:3:16 Car Dieu a tant aimé.\n43:4:1 Lorsque.\n", "1.0", frenchBooks));
  f.load();
  Container& c = f.container();
  // Only the typed text decides here: nothing has been stored for the tab yet.
  EXPECT_EQ(resolveReaderLocationInput(c, 1, "Jean 4:1"), (ReaderLocation{43, 4, 1}));

  // Enter with a text that names nothing keeps the tab where it stands.
  c.set(readerLocationProvider(1), ReaderLocation{43, 3, std::nullopt});
  // A text that resolves wins over the stored location.
  EXPECT_EQ(readerSubmissionTarget(c, 1, "Jean 4:1"), (ReaderLocation{43, 4, 1}));
  EXPECT_EQ(readerSubmissionTarget(c, 1, "rien"), (ReaderLocation{43, 3, std::nullopt}));
  EXPECT_EQ(readerSubmissionTarget(c, 1, ""), (ReaderLocation{43, 3, std::nullopt}));
  // Reads as a reference, but John 9 is absent, so it is treated like a text that names nothing.
  EXPECT_EQ(readerSubmissionTarget(c, 1, "Jean 9:9"), (ReaderLocation{43, 3, std::nullopt}));
}

TEST(ReaderTypography, TheProfileFollowsTheEditionsLanguageAndTheChoice) {
  ReaderFixture f;
  f.write("bible.a.ormax", bibleDocument("en1", "en", kEnglishBody));
  // The language has a region, and the lookups below must still find the French profile for it.
  f.write("bible.b.ormax", bibleDocument("fr1", "fr-CA", kEnglishBody));
  f.load();
  Container& c = f.container();
  // The stored list is empty: the seeds stand in for it.
  std::filesystem::create_directories(f.folder().path("conf"));
  saveProfileListFile<TypographicProfileCodec>(f.folder().path("conf/db.typographicprofile.ormax"), {});
  // The list has to be read and empty before the profiles are compared, so the test stops if it is
  // not.
  ASSERT_TRUE(testing::settle(f.loop(), c.future(typographicProfilesProvider)).get().empty());
  const auto seeds = seedTypographicProfiles();
  auto nameOf = [&](const TypographicProfile& p) { return p.name; };
  // No stored profile: among the seeds.
  EXPECT_EQ(nameOf(c.read(resolvedTypographicProfileForEditionProvider(std::string("fr1")))), "Français");
  EXPECT_EQ(nameOf(c.read(resolvedTypographicProfileForEditionProvider(std::string("en1")))), "English");
  // No edition, or one the catalog lacks: the empty language, so the first default.
  EXPECT_EQ(c.read(resolvedTypographicProfileForEditionProvider(std::nullopt)), seeds.front());
  // An abbreviation the catalog does not know must give the same profile as no edition at all,
  // compared as a whole and not by name.
  EXPECT_EQ(c.read(resolvedTypographicProfileForEditionProvider(std::string("gone"))), seeds.front());

  // Tab 4 gets its profile through its own edition, which joins the two lookups checked so far.
  c.set(readerUiEditionAbbrProvider(4), std::string("fr1"));
  EXPECT_EQ(nameOf(c.read(readerResolvedTypographicProfileProvider(4))), "Français");
  // A specific profile chosen at run time reaches every tab.
  const std::string portuguese = seeds.at(2).id;
  ASSERT_EQ(testing::errorOf(testing::settle(
                f.loop(), c.notifier(typographyRuntimePrefsProvider).setSpecificProfile(portuguese))),
            "");
  EXPECT_EQ(c.read(readerResolvedTypographicProfileProvider(4)).id, portuguese);
  c.set(readerUiEditionAbbrProvider(4), std::string("en1"));
  // The tab has moved from the French to the English edition, yet the chosen profile stays: a
  // specific choice outranks the language.
  EXPECT_EQ(c.read(readerResolvedTypographicProfileProvider(4)).id, portuguese);
}

TEST(ReaderVerseNumbers, StoredFlagWithTrueForAnythingElse) {
  struct Case {
    const char* json;
    bool shown;
  };
  // Only a stored JSON boolean counts. The text "false" and the number 0 are not booleans, so
  // numbers stay shown.
  const Case cases[] = {
      {"", true},
      {R"({"reader.showVerseNumbers": false})", false},
      {R"({"reader.showVerseNumbers": true})", true},
      {R"({"reader.showVerseNumbers": "false"})", true},
      {R"({"reader.showVerseNumbers": 0})", true},
  };
  for (const Case& k : cases) {
    PrefsFixture prefs(k.json);
    // The cell has no value until its future is settled, and the helper answers true meanwhile,
    // even where false is stored.
    EXPECT_TRUE(readerShowVerseNumbers(prefs.container().read(readerShowVerseNumbersProvider)))
        << "before the first value: " << k.json;
    EXPECT_EQ(testing::settle(prefs.loop(), prefs.container().future(readerShowVerseNumbersProvider)).get(), k.shown)
        << k.json;
  }
}

// Starts from an empty store, where the flag counts as true, and follows it both in the cell and
// in the reopened preferences.
TEST(ReaderVerseNumbers, ToggleWritesEveryTimeAndAFailedWriteKeepsTheFlag) {
  PrefsFixture prefs;
  Container& c = prefs.container();
  auto& flag = c.notifier(readerShowVerseNumbersProvider);
  // Two quick toggles, the second started before the first has run.
  Task<void> first = flag.toggle();
  // Both tasks exist before the loop runs. The flag must go from true to false and back to true;
  // if both worked from the same starting value, it would end as false.
  Task<void> second = flag.toggle();
  EXPECT_EQ(testing::errorOf(testing::settle(prefs.loop(), std::move(first))), "");
  EXPECT_EQ(testing::errorOf(testing::settle(prefs.loop(), std::move(second))), "");
  EXPECT_TRUE(readerShowVerseNumbers(c.read(readerShowVerseNumbersProvider)));
  // The store began without this key, so finding true in it proves a write, although the flag is
  // back at its default.
  EXPECT_EQ(prefs.reopened()->getBool("reader.showVerseNumbers"), true);

  ASSERT_EQ(testing::errorOf(testing::settle(prefs.loop(), flag.toggle())), "");
  EXPECT_EQ(prefs.reopened()->getBool("reader.showVerseNumbers"), false);
  EXPECT_FALSE(readerShowVerseNumbers(c.read(readerShowVerseNumbersProvider)));

  prefs.store().failWrites = true;
  // The error reaches the caller through the task, and the check after it shows that the cell was
  // not left at the value that could not be saved.
  EXPECT_EQ(testing::errorOf(testing::settle(prefs.loop(), flag.setShowVerseNumbers(true))),
            "disk full");
  EXPECT_FALSE(readerShowVerseNumbers(c.read(readerShowVerseNumbersProvider)));
}

}  // namespace
}  // namespace lumenar
