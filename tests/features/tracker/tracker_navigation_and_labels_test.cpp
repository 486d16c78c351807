/*
 * Checks where each tracker tab stands and which names its books carry. Navigation state and
 * scroll offset are kept per tab number. Book labels are first worked out by a plain function from
 * a catalog and a language, then read through the cell that follows both, with overrides standing
 * for a catalog that loads, arrives or fails.
 */
#include <gtest/gtest.h>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/default_book_table.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "support/temp_folder.h"
#include "features/tracker/providers/tracker_book_labels_provider.h"
#include "features/tracker/providers/tracker_navigation_provider.h"

namespace lumenar {
namespace {

// Builds a small edition with a single verse, whose id is also its abbreviation. The books text
// goes in before the closing dashes, so it must be complete lines starting at the outer level,
// beside "bible:".
std::string bibleDocument(const std::string& id, const std::string& language, const std::string& books = "") {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  id: " + id + "\n  abbr: " + id +
         "\n  language: " + language + "\n" + books + "---\n1:1:1 a\n";
}

constexpr const char* kFrenchBooks =
    "books:\n  book:\n    - UID: 1\n      Name: Genèse\n      SortOrder: 1\n"
    "    - UID: 2\n      Name: Exode\n      SortOrder: 2\n";

TEST(TrackerNavigation, EveryTabStartsAtTheListAndMovesOnItsOwn) {
  ManualEventLoop loop;
  Container container(loop);
  EXPECT_EQ(container.read(trackerNavigationProvider(1)), TrackerNavigationState{});
  EXPECT_EQ(container.read(trackerBooksScrollOffsetProvider(1)), 0.0);

  // Only tab 1 is changed, so the reads of tab 2 at the end show that the tabs share nothing.
  container.set(trackerNavigationProvider(1), TrackerNavigationState{TrackerViewLevel::books, "g", std::nullopt});
  container.set(trackerBooksScrollOffsetProvider(1), 120.0);
  const TrackerNavigationState chapters = container.read(trackerNavigationProvider(1)).copyWith(TrackerViewLevel::chapters, 40);
  EXPECT_EQ(chapters, (TrackerNavigationState{TrackerViewLevel::chapters, "g", 40}));
  EXPECT_EQ(chapters.copyWith(TrackerViewLevel::chapters), chapters) << "the book stays when none is given";
  // The last argument clears the book and wins over the 7 given with it. It is needed because
  // leaving the book out means keeping it.
  EXPECT_EQ(chapters.copyWith(TrackerViewLevel::books, 7, true),
            (TrackerNavigationState{TrackerViewLevel::books, "g", std::nullopt}));

  EXPECT_EQ(container.read(trackerNavigationProvider(2)), TrackerNavigationState{});
  EXPECT_EQ(container.read(trackerBooksScrollOffsetProvider(2)), 0.0);
  EXPECT_EQ(container.read(trackerBooksScrollOffsetProvider(1)), 120.0);
}

TEST(TrackerBookLabels, TheFirstEditionInTheInterfaceLanguageNamesTheBooks) {
  TempFolder folder;
  folder.write("bibles/bible.a.ormax", bibleDocument("a.en", "en"));
  // The French edition is the second file, so finding its names shows that the language decides
  // and not the position.
  folder.write("bibles/bible.b.ormax", bibleDocument("b.fr", "fr", kFrenchBooks));
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));

  const TrackerBookLabels french = trackerBookLabelsFor(&catalog, "fr");
  EXPECT_EQ(french, (TrackerBookLabels{{1, "Genèse"}, {2, "Exode"}})) << "a short table labels only its books";

  // No edition in Portuguese: the first edition, which falls back to the
  // default table.
  const TrackerBookLabels portuguese = trackerBookLabelsFor(&catalog, "pt");
  EXPECT_EQ(portuguese.size(), 66u);
  EXPECT_EQ(portuguese.at(1), "Genesis");

  // With no catalog at all, the labels come from the default table of 66 books.
  const TrackerBookLabels none = trackerBookLabelsFor(nullptr, "fr");
  EXPECT_EQ(none.size(), 66u);
  EXPECT_EQ(none.at(66), defaultBookByUid(66)->name);
  // A folder that does not exist loads as an empty catalog, which gives the same labels as none.
  const BibleCatalog empty = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("nothing"));
  EXPECT_EQ(trackerBookLabelsFor(&empty, "fr"), none);
}

TEST(TrackerBookLabels, TheCellFollowsTheLanguageAndTheCatalog) {
  TempFolder folder;
  folder.write("bibles/bible.a.ormax", bibleDocument("a.en", "en"));
  folder.write("bibles/bible.b.ormax", bibleDocument("b.fr", "fr", kFrenchBooks));
  ManualEventLoop loop;
  Container container(loop, {overrideWith(effectiveUiLocaleProvider, AppLocale::fr),
                             overrideWith(bibleCatalogProvider, AsyncValue<BibleCatalog>::loading())});
  EXPECT_EQ(container.read(trackerBookLabelsProvider).at(1), "Genesis") << "while the catalog loads";

  // The labels are read again after each override, without a new container: the cell must follow
  // the catalog here and the language below.
  container.setOverride(bibleCatalogProvider, BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles")));
  EXPECT_EQ(container.read(trackerBookLabelsProvider).at(1), "Genèse");
  container.setOverride(effectiveUiLocaleProvider, AppLocale::en);
  // The English edition has no table of books, so all 66 default names return in place of the two
  // French ones.
  EXPECT_EQ(container.read(trackerBookLabelsProvider).size(), 66u);

  container.setOverride(bibleCatalogProvider,
                        AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("broken"))));
  EXPECT_EQ(container.read(trackerBookLabelsProvider).at(1), "Genesis") << "after a failed load";
}

}  // namespace
}  // namespace lumenar
