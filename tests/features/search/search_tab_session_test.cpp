/*
 * Drives one search tab session through a scripted backend and a hand-cranked event loop, so a
 * test decides when and in which order searches settle. A query goes into the session, arrives as
 * a numbered request in the backend, and is answered or failed by its position. Draining the loop
 * then lets the session carry on and change its state. Tests read the result in three places: the
 * session's state, the log of what the screen was asked to do, and the providers in the container.
 * The fixture opens nothing by itself, so a test sets up its backend and catalog first and then
 * calls `open`.
 */
#include "features/search/providers/search_tab_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "features/settings/providers/workspace_settings_provider.h"
#include "search_fixture.h"

namespace lumenar {
namespace {

using testing::editionDocument;
using testing::outcomeOf;
using testing::ScriptedBackend;
using testing::SearchWorld;

// Prefix matching, keywords in any order, case and accents ignored, punctuation respected. Tests
// derive their variants from this value, so a changed option differs from the tab's start in one
// field.
constexpr TextSearchOptions kDefaults{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// What the tab asked its screen to do.
struct ScreenLog {
  std::vector<std::string> snackBars;
  std::vector<std::u16string> queryTexts;
  std::vector<std::pair<int, std::optional<std::string>>> titles;
  // Counters rather than flags, so that a test can tell a second focus request from the first.
  int queryFocus = 0;
  int resultsFocus = 0;

  // The callbacks capture this log by address. It must stay in place and outlive the session that
  // holds them; assigning a fresh `ScreenLog` to it clears the entries without breaking that link.
  SearchTabEffects effects() {
    SearchTabEffects e;
    e.showSnackBar = [this](const std::string& text) { snackBars.push_back(text); };
    e.setQueryText = [this](const std::u16string& text) { queryTexts.push_back(text); };
    e.setTabTitle = [this](int tab, std::optional<std::string> title) { titles.emplace_back(tab, std::move(title)); };
    e.focusQueryCaretAtEndAfterFrame = [this] { ++queryFocus; };
    e.focusResultsAfterFrame = [this] { ++resultsFocus; };
    return e;
  }
};

class SearchTab : public ::testing::Test {
 protected:
  // KJV goes in first, and tests that pick no edition expect their searches to run on it. LSG is
  // there for tests that switch editions or show a second column.
  SearchTab() {
    world_.addEdition("bible.kjv.ormax", editionDocument("KJV", "en"));
    world_.addEdition("bible.lsg.ormax", editionDocument("LSG", "fr"));
  }

  // An absent `backend` means the fixture's scripted one, while an optional holding a null pointer
  // means that the provider has no backend yet. The two must not be merged, since the start-up
  // tests depend on the second.
  void open(int tabId = 3, std::optional<AsyncValue<BibleCatalog>> catalog = std::nullopt,
            std::optional<std::shared_ptr<SearchBackend>> backend = std::nullopt) {
    std::vector<Override> overrides = world_.overrides(AppLocale::en, std::move(catalog));
    overrides.push_back(overrideWith(searchBackendProvider, backend.value_or(backend_)));
    // The old session goes before the container it was created from is replaced, which matters
    // when a test opens a tab more than once.
    session_.reset();
    container_ = std::make_unique<Container>(loop_, std::move(overrides));
    session_ = SearchTabSession::create(*container_, tabId, log_.effects());
    // Lets the start-up work settle, index warm-up included, so messages it causes are already in
    // the log when `open` returns.
    loop_.drain();
  }

  // Types the query and runs it; the backend waits for an answer.
  void search(std::u16string query, SearchRunFlags flags = {}) {
    session_->queryEdited(std::move(query));
    // The loop isn't drained here. The request still reaches the backend at once when catalog and
    // backend are ready, which lets a test stack two searches before answering either. Detaching
    // gives up the task's result, so a test that wants the error calls `runSearch` itself.
    session_->runSearch(flags).detach();
  }
  // `position` counts requests from zero in order of arrival, including those that failed or were
  // replaced. The drain resumes the waiting search, so its effects can be checked right after the
  // call.
  void answer(std::size_t position, SearchOutcome outcome) {
    backend_->answer(position, std::move(outcome));
    loop_.drain();
  }

  // Refers into the live session, so it can't be used once `session_` has been reset.
  const SearchTabState& state() const { return session_->state(); }

  // Destruction runs from the bottom up: the session goes before the log its callbacks write to,
  // and the container before the loop it was given.
  SearchWorld world_;
  ManualEventLoop loop_;
  std::shared_ptr<ScriptedBackend> backend_ = std::make_shared<ScriptedBackend>();
  std::unique_ptr<Container> container_;
  ScreenLog log_;
  std::shared_ptr<SearchTabSession> session_;
};

TEST_F(SearchTab, ABlankQueryRunsAndRecordsAnEmptySearch) {
  open();
  EXPECT_TRUE(textSearchOptionsIdentical(state().textOptions, kDefaults)) << "the default options";
  // The first flag makes the finished search move the focus; the test on first hits shows the same
  // search without it.
  search(u"  ", SearchRunFlags{true, false});
  EXPECT_TRUE(state().isSearching);
  ASSERT_EQ(backend_->requests.size(), 1u);
  EXPECT_EQ(backend_->requests[0].query, u"  ") << "sent as typed";
  EXPECT_EQ(backend_->requests[0].editionAbbr, "KJV");

  answer(0, outcomeOf({}));
  EXPECT_FALSE(state().isSearching);
  ASSERT_EQ(state().history.frames().size(), 1u);
  // The backend received two spaces, but the frame keeps the trimmed query, which is empty here.
  // The same trimming leaves no title text, hence the null title for tab 3.
  EXPECT_EQ(state().currentFrame()->query, u"");
  EXPECT_EQ(log_.titles, (std::vector<std::pair<int, std::optional<std::string>>>{{3, std::nullopt}}));
  EXPECT_EQ(log_.queryFocus, 1) << "no results: the caret goes back to the field";
  EXPECT_EQ(log_.resultsFocus, 0);
  EXPECT_EQ(container_->read(searchUiEditionAbbrProvider(3)), "KJV") << "the tab keeps the edition it searched";
}

// Runs one search with the first flag and one without it. The first selects a hit and focuses the
// results; the second does neither.
TEST_F(SearchTab, EnterSelectsTheFirstHitWhilePrimaryEnterLeavesTheFocus) {
  open();
  search(u" love ", SearchRunFlags{true, false});
  // The hits are deliberately out of key order. 1001002 comes first in the outcome, so it is the
  // one selected although 1001001 is smaller.
  answer(0, outcomeOf({1001002, 1001001}));
  EXPECT_EQ(state().selection, ResultListSelection::single(1001002));
  EXPECT_EQ(state().currentFrame()->selectedInternalKeys, (VerseKeySet{1001002}));
  EXPECT_EQ(state().currentFrame()->query, u"love");
  EXPECT_EQ(log_.resultsFocus, 1);
  EXPECT_EQ(log_.titles.back().second, "love");
  EXPECT_EQ(state().visibleHits->size(), 2u);
  // Compares addresses, not contents: in results order the visible list must be the outcome's own
  // list and not a copy.
  EXPECT_EQ(state().visibleHits.get(), &state().currentFrame()->outcome->hits) << "results order shares the outcome";
  EXPECT_EQ(state().displayed, (DisplayedBibles{{"KJV"}}));

  search(u"grace");
  answer(1, outcomeOf({2001001}));
  EXPECT_EQ(state().selection, ResultListSelection{});
  // Still 1 from the first search, so the second one moved no focus.
  EXPECT_EQ(log_.resultsFocus, 1);
  EXPECT_EQ(log_.queryFocus, 0);
}

TEST_F(SearchTab, OnlyTheNewestSearchIsShownAndEndsTheSpinner) {
  open();
  search(u"older");
  search(u"newer");
  // Answers the older search while the newer one is pending. Position 0 stays with "older" even
  // though that search has been replaced.
  answer(0, outcomeOf({1}));
  EXPECT_TRUE(state().history.isEmpty()) << "a replaced search changes nothing";
  EXPECT_TRUE(state().isSearching) << "the spinner waits for the newer search";
  answer(1, outcomeOf({2}));
  EXPECT_EQ(state().currentFrame()->query, u"newer");
  EXPECT_FALSE(state().isSearching);
}

TEST_F(SearchTab, RepeatingTheCurrentSearchAddsNoFrame) {
  open();
  search(u"love");
  answer(0, outcomeOf({1}));
  // The trailing space still sends a second request. Its trimmed query, edition and options equal
  // those of the current frame, so the answer adds nothing to the history.
  search(u"love ");
  answer(1, outcomeOf({1}));
  EXPECT_EQ(state().history.frames().size(), 1u) << "frames hold the trimmed query";
  search(u"grace");
  answer(2, outcomeOf({2}));
  EXPECT_EQ(state().history.frames().size(), 2u);
}

TEST_F(SearchTab, ASearchErrorIsShownAndLeavesTheTabAsItWas) {
  open();
  search(u"love", SearchRunFlags{true, false});
  // The text of a `SearchException` is shown to the reader word for word, with no prefix added.
  backend_->fail(0, std::make_exception_ptr(SearchException("Unknown edition \"KJV\".")));
  loop_.drain();
  EXPECT_EQ(log_.snackBars, (std::vector<std::string>{"Unknown edition \"KJV\"."}));
  EXPECT_FALSE(state().isSearching);
  EXPECT_TRUE(state().history.isEmpty());
  EXPECT_TRUE(log_.titles.empty());
  // The search carried the focus flag, yet a failure moves the focus neither to the field nor to
  // the results.
  EXPECT_EQ(log_.queryFocus + log_.resultsFocus, 0);

  // Any other error passes on, with the spinner gone all the same.
  session_->queryEdited(u"x");
  std::optional<TaskResult<void>> result;
  // Observes the task instead of detaching it, because the error is expected to come out of
  // `runSearch` and not as a snack bar. The failed search above still occupies position 0, so this
  // one is at 1.
  session_->runSearch().onSettled([&](TaskResult<void> r) { result.emplace(std::move(r)); });
  backend_->fail(1, std::make_exception_ptr(std::runtime_error("broken index")));
  loop_.drain();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->hasError());
  EXPECT_FALSE(state().isSearching);
}

TEST_F(SearchTab, AnOutcomeAfterTheTabClosedChangesNothing) {
  open();
  search(u"love");
  // Closes the tab with its search still pending. The log survives the session, so a late callback
  // would show up in it.
  session_.reset();
  answer(0, outcomeOf({1}));
  EXPECT_TRUE(log_.titles.empty());
  EXPECT_TRUE(log_.snackBars.empty());
}

// A backend that never answers holds the search's frame, and the frame must
// not hold the backend back: both go with the tab and the container.
TEST_F(SearchTab, ASearchThatNeverSettlesGoesWithTheTab) {
  auto backend = std::make_shared<ScriptedBackend>();
  const std::weak_ptr<ScriptedBackend> watched = backend;
  open(3, std::nullopt, backend);
  // Gives up the test's own reference. This backend is separate from the fixture's `backend_`, so
  // its lifetime now hangs on the tab and the container alone.
  backend.reset();
  search(u"love");
  ASSERT_EQ(watched.lock()->requests.size(), 1u);
  session_.reset();
  container_.reset();
  // Expires only if the suspended search and the backend don't keep each other alive in a cycle.
  EXPECT_TRUE(watched.expired());
}

// Opens a new tab for each reason a search can't start and expects exactly one message. The
// generation stays at 0, so a refused search isn't counted as one that began.
TEST_F(SearchTab, RefusalsSayWhyNoSearchCanRun) {
  struct Case {
    const char* what;
    std::optional<AsyncValue<BibleCatalog>> catalog;
    std::optional<std::shared_ptr<SearchBackend>> backend;
    const char* message;
  };
  // No edition is ever added to this world, so its catalog loads successfully and is empty, which
  // is a different refusal from a catalog that is loading or failed.
  SearchWorld bare;
  // In the failed case the message ends in "disk gone", the text given beside the exception, and
  // not in the exception's own "x". A missing backend is reported with the same words as a loading
  // catalog.
  const Case cases[] = {
      {"catalog failed",
       AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("x")), "disk gone"),
       std::nullopt, "Could not load bundled Bibles: disk gone"},
      {"catalog loading", AsyncValue<BibleCatalog>::loading(), std::nullopt, "Bible catalog is still loading."},
      {"no backend", std::nullopt, std::shared_ptr<SearchBackend>(), "Bible catalog is still loading."},
      {"no edition", AsyncValue<BibleCatalog>::withData(bare.catalog()), std::nullopt,
       "No Bible edition is loaded. Add a `.ormax` under the data folder `bibles/`."},
  };
  for (const Case& c : cases) {
    // Clears the previous case's messages in place; `open` then replaces the session that was
    // writing to this log.
    log_ = ScreenLog();
    open(3, c.catalog, c.backend);
    search(u"love");
    loop_.drain();
    EXPECT_EQ(log_.snackBars, (std::vector<std::string>{c.message})) << c.what;
    EXPECT_FALSE(state().isSearching) << c.what;
    EXPECT_EQ(state().searchGeneration, 0) << c.what;
  }
}

// Enter at start-up, before the catalog and the backend are there: the
// search is held (said once), the newest one only, and runs with the query
// as it then stands as soon as both have arrived.
TEST_F(SearchTab, ASearchAskedForWhileStartingRunsOnceTheCatalogAndBackendArrive) {
  open(3, AsyncValue<BibleCatalog>::loading(), std::shared_ptr<SearchBackend>());
  search(u"lo");
  // Replaces the held "lo" search and brings its own flags, which survive the wait and decide the
  // focus at the end.
  search(u"love", SearchRunFlags{.fromFieldSubmit = true});
  loop_.drain();
  EXPECT_EQ(log_.snackBars, (std::vector<std::string>{"Bible catalog is still loading."}));
  EXPECT_FALSE(state().isSearching);

  // The catalog alone isn't enough: with the backend still null the search stays held.
  container_->setOverride(bibleCatalogProvider, world_.catalog());
  loop_.drain();
  EXPECT_TRUE(backend_->requests.empty()) << "no backend yet";

  // Edits the field without asking for another search. The held one reads the text when it finally
  // runs, so "love one another" is sent rather than "love".
  session_->queryEdited(u"love one another");
  container_->setOverride(searchBackendProvider, std::shared_ptr<SearchBackend>(backend_));
  loop_.drain();
  ASSERT_EQ(backend_->requests.size(), 1u) << "one search, not one per Enter";
  EXPECT_EQ(backend_->requests[0].query, u"love one another");
  EXPECT_EQ(backend_->requests[0].editionAbbr, "KJV");
  answer(0, outcomeOf({1}));
  EXPECT_EQ(state().hits().size(), 1u);
  EXPECT_EQ(log_.resultsFocus, 1) << "the held Enter moves the focus as any Enter does";
  EXPECT_EQ(log_.snackBars.size(), 1u);
}

// A catalog that fails while a search is held ends the wait with its error.
TEST_F(SearchTab, AHeldSearchEndsWithTheCatalogFailure) {
  open(3, AsyncValue<BibleCatalog>::loading(), std::shared_ptr<SearchBackend>());
  search(u"love");
  loop_.drain();
  // The wait began with one message and ends with a second. The backend is still null, so the
  // failure alone has to end it.
  container_->setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::withError(
                                                    std::make_exception_ptr(std::runtime_error("x")), "disk gone"));
  loop_.drain();
  EXPECT_EQ(log_.snackBars, (std::vector<std::string>{"Bible catalog is still loading.",
                                                      "Could not load bundled Bibles: disk gone"}));
  EXPECT_TRUE(backend_->requests.empty());
}

// The catalog has an edition here; the reference profiles are what failed. The session must name
// that cause, in the language of the container's locale, and take the detail from the text passed
// beside the exception.
TEST(SearchTabProfiles, AFailedProfileLoadIsReportedInsteadOfALoadingCatalog) {
  SearchWorld world;
  world.addEdition("bible.kjv.ormax", editionDocument("KJV", "en"));
  ManualEventLoop loop;
  std::vector<Override> overrides = world.overrides(AppLocale::fr);
  // Appended after the world's own overrides, so the failed profiles are in place before the
  // session is created.
  overrides.push_back(overrideWith(persistedReferenceProfilesProvider,
                                   AsyncValue<std::vector<ReferenceProfile>>::withError(
                                       std::make_exception_ptr(std::runtime_error("x")), "permission denied")));
  Container container(loop, std::move(overrides));
  ScreenLog log;
  auto session = SearchTabSession::create(container, 1, log.effects());
  session->queryEdited(u"amour");
  session->runSearch().detach();
  loop.drain();
  EXPECT_EQ(log.snackBars,
            (std::vector<std::string>{"Impossible de charger les profils de référence : permission denied"}));
}

// Walks through the three possible results of an option change: equal options do nothing, a change
// over a blank query is stored, and a change over "love" is stored and searched at once.
TEST_F(SearchTab, OptionChangesStoreAndRerunOnlyWhenTheyMatter) {
  open();
  session_->textOptionsChanged(kDefaults);
  EXPECT_TRUE(backend_->requests.empty());
  session_->queryEdited(u"  ");
  session_->textOptionsChanged(kDefaults.withAffix(SearchAffix::full));
  EXPECT_EQ(state().textOptions.affix, SearchAffix::full) << "stored";
  EXPECT_TRUE(backend_->requests.empty()) << "a blank query runs nothing";
  session_->queryEdited(u"love");
  session_->textOptionsChanged(kDefaults.withAffix(SearchAffix::suffix));
  ASSERT_EQ(backend_->requests.size(), 1u);
  EXPECT_EQ(backend_->requests[0].options.affix, SearchAffix::suffix);
}

TEST_F(SearchTab, NewDefaultOptionsReachOnlyATabThatHasNotSearched) {
  open();
  const TextSearchOptions whole = kDefaults.withAffix(SearchAffix::full);
  // The tab has no frame yet, so it still follows the shared defaults and switches to whole words.
  container_->notifier(searchDefaultTextOptionsProvider).setOptions(whole);
  loop_.drain();
  EXPECT_EQ(state().textOptions.affix, SearchAffix::full);

  search(u"love");
  answer(0, outcomeOf({1}));
  // After a first search the tab's options are its own. The defaults change to phrase mode while
  // the tab stays on any order.
  container_->notifier(searchDefaultTextOptionsProvider).setOptions(kDefaults.withCombine(SearchCombine::phrase));
  loop_.drain();
  EXPECT_EQ(state().textOptions.combine, SearchCombine::anyOrder);
  EXPECT_EQ(container_->read(searchDefaultTextOptionsProvider).combine, SearchCombine::phrase)
      << "and the tab never writes its own back";
}

TEST_F(SearchTab, WalkingTheHistoryRestoresEachFrameWithoutSearching) {
  open();
  search(u"love");
  // Keys 30, 10, 20 are unsorted on purpose, so that the restored selection further down can tell
  // the frame's order from numeric order.
  answer(0, outcomeOf({30, 10, 20}));
  // Choosing an edition starts no search by itself. The option change on the next line does, and
  // its request at position 1 therefore carries both the new edition and the new affix.
  session_->selectEdition("LSG");
  session_->textOptionsChanged(kDefaults.withAffix(SearchAffix::full));
  answer(1, outcomeOf({5}));
  ASSERT_EQ(state().history.frames().size(), 2u);
  EXPECT_EQ(state().currentFrame()->editionAbbr, "LSG");

  session_->goHistoryForward();
  EXPECT_EQ(state().history.index(), 1) << "nothing after the last frame";
  session_->goHistoryBack();
  EXPECT_EQ(state().history.index(), 0);
  EXPECT_EQ(state().queryText, u"love");
  EXPECT_EQ(log_.queryTexts.back(), u"love");
  EXPECT_EQ(state().textOptions.affix, SearchAffix::prefix);
  EXPECT_EQ(container_->read(searchUiEditionAbbrProvider(3)), "KJV");
  // Going back makes KJV the searched edition again and leaves LSG on display beside it.
  EXPECT_EQ(state().displayed, (DisplayedBibles{{"KJV", "LSG"}}));
  session_->goHistoryBack();
  EXPECT_EQ(state().history.index(), 0) << "nothing before the first frame";

  // A selection made on a frame comes back with it, anchor and focus on its
  // first key in the frame's order.
  session_->selectionChanged(ResultListSelection{VerseKeySet{20, 10}, 20, 20});
  session_->goHistoryForward();
  EXPECT_EQ(state().selection, ResultListSelection{});
  session_->goHistoryBack();
  EXPECT_EQ(state().selection, (ResultListSelection{VerseKeySet{20, 10}, 10, 10}));
  EXPECT_EQ(backend_->requests.size(), 2u) << "walking never searches";
  EXPECT_EQ(log_.titles.back().second, "love");
}

// An edition uninstalled while shown leaves the columns and its pin, so
// that copying and "Read" act on the searched edition again.
TEST_F(SearchTab, TheColumnsAndThePinFollowTheCatalog) {
  // Must come before `open`, which builds the container around the catalog as it is then.
  world_.addEdition("bible.web.ormax", editionDocument("WEB", "en"));
  open();
  search(u"love");
  answer(0, outcomeOf({43003016}));
  session_->toggleDisplayedEdition("LSG");
  session_->toggleDisplayedEdition("WEB");
  // Pins LSG, one of the added columns, as the edition to act on, so removing it has to clear both
  // the column and the pin.
  session_->selectActionEdition("LSG");
  ASSERT_EQ(session_->actionEditionAbbr(), "LSG");

  // Deletes the file first and then asks the world for its catalog again, so the new value lacks
  // LSG and keeps KJV and WEB.
  std::filesystem::remove(world_.folder.path("bibles/bible.lsg.ormax"));
  container_->setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::withData(world_.catalog()));
  loop_.drain();
  EXPECT_EQ(state().displayed, (DisplayedBibles{{"KJV", "WEB"}}));
  EXPECT_EQ(state().pinnedActionEditionAbbr, std::nullopt);
  EXPECT_EQ(session_->actionEditionAbbr(), "KJV") << "back to the searched edition";

  // A catalog that is reloading keeps what it held: nothing moves meanwhile.
  container_->setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::loading());
  loop_.drain();
  EXPECT_EQ(state().displayed, (DisplayedBibles{{"KJV", "WEB"}}));
}

// Covers the three situations in turn: nothing committed yet, field equal to the committed query,
// and field edited since. Restoring rewrites the text without searching, so the request count
// stays at 1.
TEST_F(SearchTab, EscapeRestoresTheCommittedQueryOnlyWhenTheTextDiffers) {
  open();
  session_->queryEdited(u"draft");
  session_->restoreCommittedQuery();
  EXPECT_TRUE(log_.queryTexts.empty()) << "no search yet";
  search(u"love");
  answer(0, outcomeOf({1}));
  session_->restoreCommittedQuery();
  EXPECT_TRUE(log_.queryTexts.empty()) << "the field holds the query";
  session_->queryEdited(u"lov");
  session_->restoreCommittedQuery();
  EXPECT_EQ(log_.queryTexts, (std::vector<std::u16string>{u"love"}));
  EXPECT_EQ(backend_->requests.size(), 1u);
}

TEST_F(SearchTab, AnIndexFailureIsReportedOncePerTab) {
  // Set before `open`, because the index warm-up already runs while `open` drains the loop.
  backend_->warmError = std::make_exception_ptr(std::runtime_error("no room"));
  open();
  const std::string message = "Could not build the search index for KJV: " + describeError(backend_->warmError);
  EXPECT_EQ(log_.snackBars, (std::vector<std::string>{message}));
  // Makes the index provider run and fail a second time for the same edition; the count of
  // messages must stay at 1.
  container_->invalidate(searchIndexReadyProvider("KJV"));
  loop_.drain();
  EXPECT_EQ(log_.snackBars.size(), 1u) << "the same edition failing again";
}

TEST_F(SearchTab, AStaleCacheRebuildIsReported) {
  // Like the warm-up error, this has to be set before the tab opens.
  backend_->staleRebuilt = true;
  open();
  EXPECT_EQ(log_.snackBars, (std::vector<std::string>{"Saved search index for KJV was out of date. Rebuilding it."}));
  EXPECT_EQ(backend_->cachePreparations, 1) << "the idle preparation runs for the tab";
}

TEST_F(SearchTab, AScopePickSearchesAtOnceOnlyAfterAFirstSearch) {
  open();
  session_->queryEdited(u"love");
  session_->scopeOverlayExpandedChanged(true);
  // Rewriting the text while the panel is open is what marks a pick as pending. The field is
  // updated straight away even though nothing is searched yet.
  session_->queryRewritten(u"love @NT");
  EXPECT_EQ(log_.queryTexts.back(), u"love @NT");
  session_->scopePickCommitted();
  EXPECT_TRUE(backend_->requests.empty()) << "no search before the tab's first";
  session_->scopeOverlayExpandedChanged(false);
  ASSERT_EQ(backend_->requests.size(), 1u) << "closing runs the pending pick";
  answer(0, outcomeOf({40001001}));

  session_->scopeOverlayExpandedChanged(true);
  session_->queryRewritten(u"love @OT");
  // The tab now has a frame, so the commit itself searches and uses up the pending pick. Closing
  // the panel then has nothing left to run.
  session_->scopePickCommitted();
  EXPECT_EQ(backend_->requests.size(), 2u) << "a searched tab searches at once";
  answer(1, outcomeOf({1001001}));
  session_->scopeOverlayExpandedChanged(false);
  EXPECT_EQ(backend_->requests.size(), 2u) << "and not again on closing";

  // Only directives: nothing to search for at the commit, once on closing.
  session_->scopeOverlayExpandedChanged(true);
  session_->queryRewritten(u"@NT");
  // "@NT" names a scope and no keyword. The commit leaves the pick pending, and closing runs it,
  // which takes the count from 2 to 3.
  session_->scopePickCommitted();
  EXPECT_EQ(backend_->requests.size(), 2u);
  session_->scopeOverlayExpandedChanged(false);
  EXPECT_EQ(backend_->requests.size(), 3u);

  // A rewrite while the panel is closed is no pick.
  session_->queryRewritten(u"love @NT");
  session_->scopeOverlayExpandedChanged(true);
  session_->scopeOverlayExpandedChanged(false);
  EXPECT_EQ(backend_->requests.size(), 3u);
}

TEST_F(SearchTab, TheStandalonePageNeverSetsATitle) {
  // Tab id 0 stands for the standalone page. In a numbered tab this 49-unit query would give a
  // shortened title; here no title is sent, not even a null one.
  open(0);
  search(std::u16string(49, u'a'));
  answer(0, outcomeOf({1}));
  EXPECT_TRUE(log_.titles.empty());
}

}  // namespace
}  // namespace lumenar
