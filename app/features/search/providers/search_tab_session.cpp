/*
 * Takes a query from refusal or waiting, through the backend, to a history frame that the tab
 * shows. create() builds the session and start() then subscribes to the providers; their callbacks
 * release a held search, prune columns and report on the index. Outcomes, history moves and sort
 * changes all write state_, and syncVisibleHits has to follow a change of the history or the sort
 * mode, before changed() tells the screen to redraw. A generation number decides which of several
 * overlapping searches may still write that state.
 */
#include "features/search/providers/search_tab_session.h"

#include <chrono>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/search/scope_directives.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/search/models/search_tab_view_model.h"
#include "features/search/models/search_option_menus.h"
#include "features/search/providers/search_providers.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// Clears the searching flag when the search that raised it ends, however it
// ends: with an outcome, with an error, or abandoned with its frame.
class SearchingFlagGuard {
 public:
  SearchingFlagGuard(std::function<void()> finish) : finish_(std::move(finish)) {}
  // A copy would run finish_ a second time, so the guard cannot be copied or moved.
  SearchingFlagGuard(const SearchingFlagGuard&) = delete;
  SearchingFlagGuard& operator=(const SearchingFlagGuard&) = delete;
  ~SearchingFlagGuard() {
    try {
      finish_();
    } catch (...) {
      // A screen that fails to update must not turn an ended search into a
      // crash.
    }
  }

 private:
  std::function<void()> finish_;
};

// The first hit, in the order given, whose key is selected.
std::optional<std::int64_t> firstSelectedKey(const std::vector<SearchHit>& hits, const VerseKeySet& selected) {
  // The order of the hits decides, not that of the set: for hits 7, 3, 9 with 9 and 3 selected the
  // answer is 3.
  for (const SearchHit& hit : hits) {
    if (selected.contains(hit.internalKey)) return hit.internalKey;
  }
  return std::nullopt;
}

}  // namespace

const std::vector<SearchHit>& SearchTabState::hits() const {
  // The static list gives the returned reference something that outlives the call when there is no
  // frame.
  static const std::vector<SearchHit> none;
  const SearchHistoryFrame* frame = currentFrame();
  return frame != nullptr ? frame->hits() : none;
}

std::vector<std::int64_t> SearchTabState::visibleKeys() const {
  std::vector<std::int64_t> keys;
  // visibleHits is never null: it starts as an empty list and syncVisibleHits always assigns a
  // list.
  keys.reserve(visibleHits->size());
  for (const SearchHit& hit : *visibleHits) keys.push_back(hit.internalKey);
  return keys;
}

SearchTabSession::SearchTabSession(Container& container, int tabId, SearchTabEffects effects)
    : container_(container),
      tabId_(tabId),
      effects_(std::move(effects)),
      state_(container.read(searchDefaultTextOptionsProvider)) {}

SearchTabSession::~SearchTabSession() = default;

std::shared_ptr<SearchTabSession> SearchTabSession::create(Container& container, int tabId,
                                                           SearchTabEffects effects) {
  std::shared_ptr<SearchTabSession> session(new SearchTabSession(container, tabId, std::move(effects)));
  // Started only now because runSearch relies on weak_from_this(), which is empty until a
  // shared_ptr owns the session.
  session->start();
  return session;
}

void SearchTabSession::start() {
  // Subscriptions end with the session, so the listeners may hold `this`.
  defaultOptions_ = container_.listen(searchDefaultTextOptionsProvider, [this](const TextSearchOptions& options) {
    // New defaults reach the tab only until its first outcome is in the history; from then on the
    // tab keeps its own options.
    if (!state_.didSearch() && !textSearchOptionsIdentical(options, state_.textOptions)) {
      state_.textOptions = options;
      changed();
    }
  });
  catalog_ = container_.listen(bibleCatalogProvider, [this](const AsyncValue<BibleCatalog>& catalog) {
    // The held search is tried even when the catalog has no value: a failed catalog also ends the
    // waiting, and the released search then reports that failure.
    if (const BibleCatalog* loaded = catalog.valueOrNull()) followCatalog(*loaded);
    runHeldSearch();
  });
  // Called at once as well as on changes, so the index of the edition in effect at creation is
  // followed too.
  effectiveEdition_ = container_.listen(
      searchEffectiveEditionAbbrProvider(tabId_),
      [this](const std::optional<std::string>& edition) {
        listenToIndexReadiness(edition);
        runHeldSearch();
      },
      ListenOptions::immediately());
  backend_ = container_.listen(searchBackendProvider,
                               [this](const std::shared_ptr<SearchBackend>&) { runHeldSearch(); });
  // The value is not used; the subscription itself is what the session keeps for its lifetime.
  idleCachePrep_ = container_.listen(
      searchIdleCachePrepProvider(tabId_), [](const SearchIdleCachePrep&) {}, ListenOptions::immediately());
}

void SearchTabSession::followCatalog(const BibleCatalog& catalog) {
  const std::set<std::string, std::less<>> loaded(catalog.editionIds().begin(), catalog.editionIds().end());
  DisplayedBibles displayed = state_.displayed.pruneValid(loaded);
  // Tested against the pruned columns, since state_.displayed still holds the old ones here.
  const bool unpin = state_.pinnedActionEditionAbbr && !displayed.isDisplayed(*state_.pinnedActionEditionAbbr);
  // A catalog update that touches neither the columns nor the pin causes no redraw.
  if (displayed == state_.displayed && !unpin) return;
  state_.displayed = std::move(displayed);
  if (unpin) state_.pinnedActionEditionAbbr.reset();
  changed();
}

void SearchTabSession::listenToIndexReadiness(const std::optional<std::string>& edition) {
  // Dropped before the test, so that with no edition the former edition's index no longer reports
  // to this tab.
  indexReady_ = Subscription();
  if (!edition) return;
  indexReady_ = container_.listen(
      searchIndexReadyProvider(*edition),
      [this, key = *edition](const AsyncValue<bool>& ready) { reportIndexReadiness(key, ready); },
      ListenOptions::immediately());
}

void SearchTabSession::reportIndexReadiness(const std::string& edition, const AsyncValue<bool>& ready) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  if (ready.hasError() && !ready.isLoading()) {
    // insert() says true only the first time, so an edition whose index fails twice in this tab
    // gives one message.
    if (state_.indexErrorShownFor.insert(edition).second) {
      snackBar(l10n.searchIndexBuildFailed(edition, ready.errorText()));
    }
    return;
  }
  if (ready.isLoading() || !ready.hasValue() || !ready.value()) return;
  const std::shared_ptr<SearchBackend> backend = container_.read(searchBackendProvider);
  if (backend && backend->takeRebuiltFromStaleCache(edition)) snackBar(l10n.searchIndexRebuiltFromStaleCache(edition));
}

// No changed() here: the text comes from the field, which already shows it.
void SearchTabSession::queryEdited(std::u16string text) { state_.queryText = std::move(text); }

// The order of the tests matters. Failures come before the waiting case because stillStarting
// makes the caller hold the search, and a search held behind a failure would wait without telling
// the user why.
SearchTabSession::Refusal SearchTabSession::refusal() {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  if (catalog.hasError()) return Refusal::catalogFailed;
  // Without its profiles the backend never comes: say why instead of
  // reporting a catalog that loads for ever.
  const AsyncValue<std::vector<ReferenceProfile>> profiles = container_.read(persistedReferenceProfilesProvider);
  if (profiles.hasError() && !profiles.isLoading()) return Refusal::profilesFailed;
  if (catalog.isLoading() || !container_.read(searchBackendProvider)) return Refusal::stillStarting;
  // Tested last: a missing edition means something only once the catalog has loaded.
  if (!container_.read(searchEffectiveEditionAbbrProvider(tabId_))) return Refusal::noEdition;
  return Refusal::none;
}

// Every refusal other than none yields a text, which is why runSearchIn dereferences the result
// without a test.
std::optional<std::string> SearchTabSession::refusalText(Refusal refusal) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  switch (refusal) {
    case Refusal::none:
      return std::nullopt;
    case Refusal::catalogFailed:
      return l10n.searchCatalogLoadFailed(container_.read(bibleCatalogProvider).errorText());
    case Refusal::profilesFailed:
      return l10n.searchReferenceProfilesLoadFailed(container_.read(persistedReferenceProfilesProvider).errorText());
    case Refusal::stillStarting:
      return l10n.searchCatalogStillLoading();
    case Refusal::noEdition:
      return l10n.searchNoEditionLoaded();
  }
  return std::nullopt;
}

void SearchTabSession::runHeldSearch() {
  if (!heldRun_ || refusal() == Refusal::stillStarting) return;
  const SearchRunFlags flags = *heldRun_;
  // Cleared before the run starts: runSearchIn takes a present heldRun_ as a sign that the user
  // was already told, and would keep a new refusal silent.
  heldRun_.reset();
  runSearch(flags).detach();
}

// The coroutine is static and gets a weak pointer, because a member coroutine would keep a bare
// `this` across its suspension.
Task<void> SearchTabSession::runSearch(SearchRunFlags flags) { return runSearchIn(weak_from_this(), flags); }

Task<void> SearchTabSession::runSearchIn(std::weak_ptr<SearchTabSession> weak, SearchRunFlags flags) {
  std::shared_ptr<SearchTabSession> self = weak.lock();
  if (!self) co_return;
  const Refusal refusal = self->refusal();
  if (refusal != Refusal::none) {
    // Said once, when the search is first held.
    const bool alreadyHeld = self->heldRun_.has_value();
    // The newest request replaces the held flags. Two presses of Enter during start-up leave one
    // held run and one message, since alreadyHeld was read before this assignment.
    if (refusal == Refusal::stillStarting) self->heldRun_ = flags;
    if (!alreadyHeld) self->snackBar(*self->refusalText(refusal));
    co_return;
  }
  // This search takes the place of a held one, which would otherwise run again at the next
  // provider change.
  self->heldRun_.reset();
  std::shared_ptr<SearchBackend> backend = self->container_.read(searchBackendProvider);
  const std::string edition = *self->container_.read(searchEffectiveEditionAbbrProvider(self->tabId_));
  // From here on older searches no longer match: the first search gets 1, and once a second takes
  // 2 the outcome of 1 is dropped.
  const std::int64_t generation = ++self->state_.searchGeneration;
  self->state_.isSearching = true;
  self->changed();

  // Query, edition and options are copied out while self is still held; after self.reset() the
  // session may be gone at any time.
  SearchRequest request{self->state_.queryText, edition, self->state_.textOptions};
  // The tab holds the backend while the search runs, not this frame: the
  // backend holds the frame until the search settles, so a search that never
  // settles goes with the tab instead of keeping both alive for good. Nor
  // does the frame hold the tab, which may go away meanwhile.
  self->searchingBackend_ = backend;
  self.reset();
  // Runs when the frame ends by return, by exception or by being destroyed while suspended. It
  // locks the session anew, so a closed tab is left alone.
  SearchingFlagGuard guard([weak, generation] {
    if (auto session = weak.lock()) session->finishSearch(generation);
  });
  // The message is carried out of the handler because the session has to be locked and its
  // generation compared before anything is shown.
  std::optional<std::string> failure;
  std::optional<SearchOutcome> outcome;
  try {
    Task<SearchOutcome> searching = backend->search(std::move(request));
    // Has to come before the co_await: a reference kept in the suspended frame would close the
    // ownership circle with the backend.
    backend.reset();
    outcome = co_await std::move(searching);
  } catch (const SearchException& error) {
    failure = error.message();
  }
  self = weak.lock();
  // Covers both a closed tab and a newer search; in either case the outcome or the error message
  // is dropped.
  if (!self || self->state_.searchGeneration != generation) co_return;
  if (failure) {
    self->snackBar(*failure);
    co_return;
  }
  // The outcome is present here: the search either assigned it or set failure, which returned
  // above.
  self->showOutcome(std::move(*outcome), edition, flags);
}

void SearchTabSession::finishSearch(std::int64_t generation) {
  // When search 1 ends while search 2 runs, the flag and searchingBackend_ belong to 2 and must
  // stay.
  if (state_.searchGeneration != generation) return;
  searchingBackend_.reset();
  // After a shown outcome the flag is already down, and this call only had the backend to release,
  // so no second redraw follows.
  if (!state_.isSearching) return;
  state_.isSearching = false;
  changed();
}

void SearchTabSession::showOutcome(SearchOutcome outcome, const std::string& edition, SearchRunFlags flags) {
  std::optional<std::int64_t> firstHitKey;
  // Read now, because the outcome is moved into the frame below and the focus step still needs the
  // answer.
  const bool resultsEmpty = outcome.hits.empty();
  // The first hit is selected only for the runs that also move the focus; other runs start with an
  // empty selection.
  if ((flags.fromFieldSubmit || flags.fromSearchButton) && !outcome.hits.empty()) {
    firstHitKey = outcome.hits.front().internalKey;
  }
  const std::u16string query = trimmed(state_.queryText);
  SearchHistoryFrame frame{query,
                           edition,
                           state_.textOptions,
                           std::make_shared<const SearchOutcome>(std::move(outcome)),
                           std::chrono::system_clock::now(),
                           SearchHitSortMode::resultsOrder,
                           firstHitKey ? VerseKeySet{*firstHitKey} : VerseKeySet{}};
  state_.history = state_.history.push(std::move(frame));
  container_.set(searchUiEditionAbbrProvider(tabId_), edition);
  state_.sortMode = SearchHitSortMode::resultsOrder;
  state_.selection = firstHitKey ? ResultListSelection::single(*firstHitKey) : ResultListSelection{};
  ensureDisplayedEdition(edition);
  // Reads the history and the sort mode, so it comes after both have been set.
  syncVisibleHits();
  // The outcome is the newest: the search ends here, in the same update.
  state_.isSearching = false;
  changed();
  updateWorkspaceTabTitle(query);
  applyQueryFocusAfterSearch(resultsEmpty, flags);
}

void SearchTabSession::goHistoryBack() { showHistoryPosition(state_.history.moveBack()); }

void SearchTabSession::goHistoryForward() { showHistoryPosition(state_.history.moveForward()); }

void SearchTabSession::showHistoryPosition(std::optional<SearchHistoryStack> moved) {
  if (!moved) return;
  state_.history = std::move(*moved);
  // A copy is passed because applying the frame calls effects and provider listeners; if one of
  // them changed the history, a reference into it could dangle.
  if (const SearchHistoryFrame* frame = state_.currentFrame()) applyFrameToUi(SearchHistoryFrame(*frame));
  changed();
}

// Leaves changed() to its caller, so a history move gives one state update after all fields agree.
void SearchTabSession::applyFrameToUi(const SearchHistoryFrame& frame) {
  setQueryText(frame.query);
  container_.set(searchUiEditionAbbrProvider(tabId_), frame.editionAbbr);
  ensureDisplayedEdition(frame.editionAbbr);
  state_.sortMode = frame.sortMode;
  state_.textOptions = frame.options;
  syncVisibleHits();
  // The frame keeps the selected keys but no end of the selection, so one is derived from the
  // display order. With 12, 5, 8 visible and {8, 5} selected it is 5. syncVisibleHits has to run
  // first, as the restored sort mode may reorder the hits.
  const std::optional<std::int64_t> end = firstSelectedKey(*state_.visibleHits, frame.selectedInternalKeys);
  state_.selection = ResultListSelection{frame.selectedInternalKeys, end, end};
  updateWorkspaceTabTitle(frame.query);
}

void SearchTabSession::restoreCommittedQuery() {
  const SearchHistoryFrame* frame = state_.currentFrame();
  if (frame == nullptr || state_.queryText == frame->query) return;
  setQueryText(frame->query);
  changed();
}

void SearchTabSession::textOptionsChanged(const TextSearchOptions& options) {
  // Compared before the new options are stored, since the answer depends on the difference.
  const TextOptionsChange change = textOptionsChangeFor(state_.textOptions, options, state_.queryText);
  if (change == TextOptionsChange::ignored) return;
  // Stored before the rerun, which reads its options from the state.
  state_.textOptions = options;
  changed();
  if (change == TextOptionsChange::storedAndRerun) runSearch().detach();
}

void SearchTabSession::queryRewritten(std::u16string text) {
  setQueryText(std::move(text));
  if (state_.scopeOverlayExpanded) state_.scopePickPending = true;
  changed();
}

void SearchTabSession::scopePickCommitted() {
  if (!state_.scopeOverlayExpanded) return;
  // Set before the early returns below, so a pick that cannot be searched now is still searched
  // when the panel closes.
  state_.scopePickPending = true;
  if (state_.history.isEmpty()) return;
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(tabId_));
  if (!catalog.hasValue() || !edition) return;
  const ParsedSearchQuery split = parseSearchQuery(trimmed(state_.queryText), catalog.value().effectiveBooksFor(*edition));
  // A query holding only scope directives has no words to look for yet, so the pick stays pending.
  if (trimView(split.text).empty()) return;
  // Keeps the closing of the panel from running the same search again.
  state_.scopePickSearched = true;
  runSearch().detach();
}

void SearchTabSession::scopeOverlayExpandedChanged(bool expanded) {
  // Worked out before the flags are cleared. Closing with a pending, unsearched pick and a
  // non-blank query searches; opening only resets the flags.
  const bool searchNow =
      !expanded && !trimView(state_.queryText).empty() && state_.scopePickPending && !state_.scopePickSearched;
  state_.scopeOverlayExpanded = expanded;
  state_.scopePickPending = false;
  state_.scopePickSearched = false;
  if (searchNow) runSearch().detach();
}

void SearchTabSession::selectionChanged(ResultListSelection selection) {
  state_.selection = std::move(selection);
  if (const SearchHistoryFrame* frame = state_.currentFrame()) {
    // Written back into the frame so that going back and forward in the history restores this
    // selection.
    state_.history = state_.history.replaceCurrent(frame->copyWith(state_.selection.selectedInternalKeys, state_.sortMode));
  }
  changed();
}

void SearchTabSession::selectEdition(const std::string& editionKey) {
  // Only the provider is written; the session hears of a changed effective edition through its own
  // listener.
  container_.set(searchUiEditionAbbrProvider(tabId_), editionKey);
}

void SearchTabSession::cycleSortMode() {
  switch (state_.sortMode) {
    case SearchHitSortMode::resultsOrder: state_.sortMode = SearchHitSortMode::canonicalAsc; break;
    case SearchHitSortMode::canonicalAsc: state_.sortMode = SearchHitSortMode::canonicalDesc; break;
    case SearchHitSortMode::canonicalDesc: state_.sortMode = SearchHitSortMode::resultsOrder; break;
  }
  syncVisibleHits();
  if (const SearchHistoryFrame* frame = state_.currentFrame()) {
    // The frame pointer leads into the old history and is not to be used after this assignment.
    state_.history = state_.history.replaceCurrent(frame->copyWith(state_.selection.selectedInternalKeys, state_.sortMode));
  }
  changed();
}

void SearchTabSession::toggleDisplayedEdition(const std::string& editionKey) {
  const SearchHistoryFrame* frame = state_.currentFrame();
  // The searched edition goes along so that the toggle can protect it; before the first search
  // there is none, and an empty text stands in.
  state_.displayed = state_.displayed.toggle(editionKey, frame != nullptr ? std::string_view(frame->editionAbbr) : "");
  // Tests the pinned edition and not editionKey, because adding a fifth column drops another one,
  // which may be the pinned one.
  if (state_.pinnedActionEditionAbbr && !state_.displayed.isDisplayed(*state_.pinnedActionEditionAbbr)) {
    state_.pinnedActionEditionAbbr.reset();
  }
  changed();
}

void SearchTabSession::selectActionEdition(const std::string& editionKey) {
  // Not tested against the columns here; actionEditionAbbr checks that when it is asked.
  state_.pinnedActionEditionAbbr = editionKey;
  changed();
}

std::optional<std::string> SearchTabSession::actionEditionAbbr() const {
  if (state_.pinnedActionEditionAbbr && state_.displayed.isDisplayed(*state_.pinnedActionEditionAbbr)) {
    return state_.pinnedActionEditionAbbr;
  }
  if (const SearchHistoryFrame* frame = state_.currentFrame()) return frame->editionAbbr;
  return std::nullopt;
}

void SearchTabSession::setQueryText(std::u16string text) {
  // The state is set before the field, so a change handler that reports the same text finds
  // nothing new.
  state_.queryText = std::move(text);
  if (effects_.setQueryText) effects_.setQueryText(state_.queryText);
}

void SearchTabSession::ensureDisplayedEdition(const std::string& editionKey) {
  state_.displayed = state_.displayed.ensureDisplayed(editionKey);
  // Making room for the searched edition can push the pinned one out.
  if (state_.pinnedActionEditionAbbr && !state_.displayed.isDisplayed(*state_.pinnedActionEditionAbbr)) {
    state_.pinnedActionEditionAbbr.reset();
  }
}

void SearchTabSession::syncVisibleHits() {
  const SearchHistoryFrame* frame = state_.currentFrame();
  if (frame == nullptr || !frame->outcome) {
    state_.visibleHits = std::make_shared<const std::vector<SearchHit>>();
  } else if (state_.sortMode == SearchHitSortMode::resultsOrder) {
    // This pointer leads to the hits but shares ownership of the whole outcome, so the list stays
    // valid even after its frame has left the history.
    state_.visibleHits = std::shared_ptr<const std::vector<SearchHit>>(frame->outcome, &frame->outcome->hits);
  } else {
    // Sorting makes a new list; the outcome keeps its own order, which is how the cycle gets back
    // to results order.
    state_.visibleHits = std::make_shared<const std::vector<SearchHit>>(sortedSearchHits(frame->hits(), state_.sortMode));
  }
}

void SearchTabSession::updateWorkspaceTabTitle(std::u16string_view query) {
  // The standalone page has no workspace tab to name.
  if (tabId_ == kStandaloneSearchTabId || !effects_.setTabTitle) return;
  effects_.setTabTitle(tabId_, searchTabTitleFor(query));
}

void SearchTabSession::applyQueryFocusAfterSearch(bool resultsEmpty, SearchRunFlags flags) {
  if (!flags.fromFieldSubmit && !flags.fromSearchButton) return;
  // Bound by reference, so the chosen callback is not copied; it may be empty.
  const auto& effect = resultsEmpty ? effects_.focusQueryCaretAtEndAfterFrame : effects_.focusResultsAfterFrame;
  if (effect) effect();
}

void SearchTabSession::changed() {
  if (effects_.stateChanged) effects_.stateChanged();
}

void SearchTabSession::snackBar(const std::string& text) {
  if (effects_.showSnackBar) effects_.showSnackBar(text);
}

}  // namespace lumenar
