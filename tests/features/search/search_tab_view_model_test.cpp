/*
 * Checks the functions that turn search state into what a tab displays: its title, whether it is
 * active, the body below the query bar, and the bar itself. They are called directly with plain
 * inputs, without a session, container or event loop. The body and bar inputs are structs of
 * pointers to catalog, index state and history, so whatever they point to must live until the call
 * returns. A null index pointer stands for a tab with no index state to show.
 */
#include "features/search/models/search_tab_view_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "search_fixture.h"

namespace lumenar {
namespace {

using testing::editionDocument;
using testing::SearchWorld;

const AppLocalizations kEn(AppLocale::en);
constexpr TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// The hits are default values, because the view models under test depend on how many there are.
// `push` returns a new stack, here with one frame that is also the current one.
SearchHistoryStack historyWithHits(std::size_t hits) {
  auto outcome = std::make_shared<SearchOutcome>();
  outcome->hits.resize(hits);
  return SearchHistoryStack::empty().push(
      {u"q", "KJV", kOptions, outcome, {}, SearchHitSortMode::resultsOrder, VerseKeySet{}});
}

TEST(SearchTabTitle, TheTrimmedQueryCutAtFortyEightUnits) {
  const std::u16string a48(48, u'a');
  const std::u16string a49(49, u'a');
  EXPECT_EQ(searchTabTitleFor(u"  " + a48 + u"  "), std::string(48, 'a')) << "48 units are used whole";
  // 49 units are one too many. The title keeps 47 and adds the ellipsis, so it is 48 units long
  // again.
  EXPECT_EQ(searchTabTitleFor(a49), std::string(47, 'a') + "\u2026");
  EXPECT_EQ(searchTabTitleFor(u" \t "), std::nullopt);
  EXPECT_EQ(searchTabTitleFor(u""), std::nullopt);
  EXPECT_EQ(searchTabTitleFor(u"Jean 3:16"), "Jean 3:16");

  // A cut through a surrogate pair would leave half a character: the title
  // keeps 46 units then, and stays valid UTF-8.
  const std::u16string split = std::u16string(46, u'a') + u"\U0001D11E" + u"bbb";
  EXPECT_EQ(searchTabTitleFor(split), std::string(46, 'a') + "\u2026");
}

// Id 0 is active whatever the second argument says. A numbered tab must equal the active id, and
// with no active id it is inactive.
TEST(SearchTabActive, TheStandalonePageIsAlwaysActive) {
  EXPECT_TRUE(isActiveSearchTab(0, std::nullopt));
  EXPECT_TRUE(isActiveSearchTab(0, 5));
  EXPECT_TRUE(isActiveSearchTab(5, 5));
  EXPECT_FALSE(isActiveSearchTab(4, 5));
  EXPECT_FALSE(isActiveSearchTab(4, std::nullopt));
}

class SearchTabBody : public ::testing::Test {
 protected:
  SearchTabBody() {
    world_.addEdition("bible.kjv.ormax", editionDocument("KJV", "en"));
    catalog_ = AsyncValue<BibleCatalog>::withData(world_.catalog());
  }

  // `history` may be a temporary, as in several calls below: it lives until the full expression
  // ends, and the model is returned by value.
  SearchTabBodyModel body(const SearchHistoryStack& history, const AsyncValue<bool>* ready,
                          bool profilesLoading = false) {
    return searchTabBodyModel(kEn, {&catalog_, true, ready, profilesLoading, &history});
  }

  SearchWorld world_;
  AsyncValue<BibleCatalog> catalog_;
  AsyncValue<bool> ready_ = AsyncValue<bool>::withData(true);
  // Loaded with the value false, which isn't the same as loading: the work has ended without a
  // usable index. The progress bar depends on that difference.
  AsyncValue<bool> notReady_ = AsyncValue<bool>::withData(false);
  AsyncValue<bool> warming_ = AsyncValue<bool>::loading();
};

TEST_F(SearchTabBody, ShowsThePlaceholderNoMatchesOrTheResults) {
  const SearchTabBodyModel first = body(SearchHistoryStack::empty(), &ready_);
  EXPECT_EQ(first.results, SearchResultsArea::placeholder);
  EXPECT_FALSE(first.showSummaryLine);
  EXPECT_FALSE(first.showProgress);
  EXPECT_EQ(body(historyWithHits(0), &ready_).results, SearchResultsArea::noMatches);
  const SearchTabBodyModel found = body(historyWithHits(3), &ready_);
  EXPECT_EQ(found.results, SearchResultsArea::results);
  EXPECT_TRUE(found.showSummaryLine);

  // A default-constructed value counts as loading. Even a history with three hits shows no results
  // area until the catalog is there.
  const AsyncValue<BibleCatalog> loading;
  const SearchHistoryStack history = historyWithHits(3);
  EXPECT_EQ(searchTabBodyModel(kEn, {&loading, false, nullptr, false, &history}).results, SearchResultsArea::nothing);
}

TEST_F(SearchTabBody, TheProgressBarShowsWhileTheCatalogOrTheIndexLoads) {
  EXPECT_TRUE(body(SearchHistoryStack::empty(), &warming_).showProgress);
  EXPECT_FALSE(body(SearchHistoryStack::empty(), &notReady_).showProgress) << "settled, not ready";
  // The index state is settled, so the profiles are the sole reason for the bar here.
  EXPECT_TRUE(body(SearchHistoryStack::empty(), &notReady_, true).showProgress) << "while the profiles load";
  const AsyncValue<BibleCatalog> loading;
  const SearchHistoryStack empty = SearchHistoryStack::empty();
  EXPECT_TRUE(searchTabBodyModel(kEn, {&loading, false, nullptr, false, &empty}).showProgress);
}

TEST_F(SearchTabBody, BannersForAFailedOrAnEmptyCatalog) {
  const SearchHistoryStack empty = SearchHistoryStack::empty();
  // A failed catalog gives the error banner without the "no edition" one, which is reserved for a
  // catalog that loaded and turned out empty.
  const auto failed = AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("disk gone")), "disk gone");
  const SearchTabBodyModel broken = searchTabBodyModel(kEn, {&failed, false, nullptr, false, &empty});
  EXPECT_EQ(broken.catalogErrorBanner, "Could not load bundled Bibles: disk gone");
  EXPECT_FALSE(broken.noEditionBanner);

  SearchWorld bare;
  const auto none = AsyncValue<BibleCatalog>::withData(bare.catalog());
  EXPECT_EQ(searchTabBodyModel(kEn, {&none, false, nullptr, false, &empty}).noEditionBanner,
            "No Bible edition is loaded. Add a `.ormax` under the data folder `bibles/`.");
  EXPECT_FALSE(body(empty, &ready_).noEditionBanner);
}

TEST_F(SearchTabBody, TheQueryBarStacksBelowItsWidthAndRunsOnlyWithABackend) {
  // Two frames with the second current, so there is a step back and none forward.
  const SearchHistoryStack history = historyWithHits(1).push(
      {u"other", "KJV", kOptions, std::make_shared<SearchOutcome>(), {}, SearchHitSortMode::resultsOrder, VerseKeySet{}});
  const std::optional<std::string> none;
  const std::optional<std::string> kjv = "KJV";
  // 541 is the widest bar that still stacks; one more unit of width, set below, puts it side by
  // side.
  SearchOmniboxInputs inputs{&catalog_, true, false, &kjv, &ready_, 541, &history};
  SearchOmniboxModel bar = searchOmniboxModel(inputs);
  EXPECT_TRUE(bar.canRun);
  EXPECT_TRUE(bar.indexReady);
  EXPECT_TRUE(bar.showEditionSelector);
  EXPECT_FALSE(bar.sideBySide);
  EXPECT_EQ(bar.infoEditionKey, "KJV");
  EXPECT_TRUE(bar.canGoBack);
  EXPECT_FALSE(bar.canGoForward);
  inputs.availableWidth = 542;
  EXPECT_TRUE(searchOmniboxModel(inputs).sideBySide);

  inputs.isSearching = true;
  EXPECT_FALSE(searchOmniboxModel(inputs).canRun) << "while a search runs";
  EXPECT_FALSE(searchOmniboxModel(inputs).canSubmit) << "while a search runs";
  inputs.isSearching = false;
  // Running and submitting part ways here. The run button needs a backend, while Enter is accepted
  // and the session keeps the search until one arrives.
  inputs.hasBackend = false;
  inputs.indexReady = &warming_;
  bar = searchOmniboxModel(inputs);
  EXPECT_FALSE(bar.canRun) << "no backend yet";
  EXPECT_TRUE(bar.canSubmit) << "Enter is held until the backend is there";
  EXPECT_FALSE(bar.indexReady);

  // With no edition chosen, the information key falls back to the first in the catalog. Once the
  // catalog is loading as well, there is nothing to fall back on and the key is absent.
  inputs.edition = &none;
  inputs.indexReady = nullptr;
  EXPECT_EQ(searchOmniboxModel(inputs).infoEditionKey, "KJV") << "the catalog's first edition";
  const AsyncValue<BibleCatalog> loading;
  inputs.catalog = &loading;
  // Far below the 542 needed earlier, so the single row comes from the missing selector and not
  // from the width.
  inputs.availableWidth = 100;
  bar = searchOmniboxModel(inputs);
  EXPECT_FALSE(bar.showEditionSelector);
  EXPECT_TRUE(bar.sideBySide) << "without a selector the bar is one row";
  EXPECT_FALSE(bar.infoEditionKey);
}

}  // namespace
}  // namespace lumenar
