/*
 * Feeds the results panel from a search session and carries the user's actions on hits back to it.
 * Data flows one way round: the panel's callbacks change the session or start a copy, none of them
 * redraws, and the panel is repainted when the owner calls refresh() or when the catalogue or
 * interface language changes. Each repaint builds a complete input from the session and the
 * container. The pane at the end adapts the view to the tab's slot interface and passes on the
 * query field, which the view works without until then.
 */
#include "features/search/widgets/search_results_view.h"

#include <chrono>
#include <set>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/base/utf16.h"
#include "core/widgets/layer_stack.h"
#include "features/search/widgets/copy_typography_button.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/search/widgets/search_results_actions.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr std::chrono::milliseconds kCopySuccessToast{1500};

}  // namespace

SearchResultsView::SearchResultsView(lumenar::Container& container, SearchTabSession& session)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      session_(session),
      panel_(SearchResultsPanelCallbacks{
          .onSelectionChanged = [this](ResultListSelection s) { session_.selectionChanged(std::move(s)); },
          .onCopy = [this] { copyDefault(); },
          .onDoubleTapHit = [this](const SearchHit& hit) { onDoubleTapHit(hit); },
          .onHitContextMenu =
              [this](const SearchHit& hit, Gtk::Widget& place, double x, double y) {
                // The panel is a member, so its callbacks capture the view directly. The menu is
                // opened by a free function and its actions run later, so they go through
                // lifetime_.guarded instead of relying on the view still being there.
                showSearchHitMenu(container_, session_, hit, place, x, y,
                                  SearchHitMenuActions{
                                      .copyDefault = lifetime_.guarded([this] { copyDefault(); }),
                                      .copyWithProfile =
                                          lifetime_.guarded([this](const CopyProfile& p) { copyWithProfile(p); }),
                                      .read = lifetime_.guarded([this](const SearchHit& h) { openHitInReader(h); }),
                                  });
              },
          .onLeaveToQuery = [this] { leaveToQuery(); },
          .hitOpenLabel = [this](const SearchHit& hit) { return searchHitReadLabel(container_, session_, hit); },
          .onOpenHit = [this](const SearchHit& hit) { openHitInReader(hit); },
          .onCycleSort = [this] { session_.cycleSortMode(); },
          .onActionEditionSelected = [this](const std::string& key) { session_.selectActionEdition(key); },
          .onToggleDisplayedEdition = [this](const std::string& key) { toggleDisplayedEdition(key); },
      }),
      toasts_(*this) {
  set_name("search-results-view");
  pack_start(panel_, Gtk::PACK_EXPAND_WIDGET);
  // Must exist before attachKeys() runs, since the key handler uses chords_ without a null check,
  // unlike queryLayer_.
  chords_ = std::make_unique<CopyChordShortcutLayer>(
      container_, session_.tabId(), *this,
      CopyChordShortcutLayer::Actions{
          .copyWithProfile = [this](const CopyProfile& profile) { copyWithProfile(profile); },
          .copyDefault = [this] { copyDefault(); },
      });
  // The catalogue and the language come from the container, not the session, yet
  // inputFromSession() reads both, so the view listens to them itself.
  lifetime_.hold(container_.listen(bibleCatalogProvider, [this](const AsyncValue<BibleCatalog>&) { refresh(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { refresh(); }));
  // During construction the view has no parent yet, so the direct call below may find no layer
  // stack; this signal tries again once the view is placed in a window.
  lifetime_.connect(signal_hierarchy_changed(), [this](Gtk::Widget*) { attachKeys(); });
  attachKeys();
  show_all();
  refresh();
}

void SearchResultsView::attachKeys() {
  LayerStack* stack = LayerStack::find(*this);
  // The hierarchy can change several times. The flag keeps a second handler from being added,
  // which would offer every stroke to the layers twice.
  if (keysAttached_ || stack == nullptr) return;
  keysAttached_ = true;
  lifetime_.hold(stack->keys().add([this](const KeyStroke& stroke) {
    if (chords_->handleKey(stroke)) return true;
    // Looked up at each stroke, because the query field may be handed over after the keys were
    // attached.
    return queryLayer_ != nullptr && queryLayer_->handleKey(stroke);
  }));
}

SearchResultsView::~SearchResultsView() { toasts_.dismiss(); }

void SearchResultsView::attachQueryField(Gtk::Entry& query) {
  // Not owned: the entry has to stay alive as long as the view may send the focus back to it.
  query_ = &query;
  queryLayer_ = std::make_unique<SearchQueryFocusLayer>(container_, session_.tabId(), query,
                                                        [this] { selectAllResults(); });
}

SearchResultsPanelInput SearchResultsView::inputFromSession() {
  const SearchTabState& state = session_.state();
  SearchResultsPanelInput input;
  input.hits = state.visibleHits;
  input.selection = state.selection;
  input.locale = container_.read(effectiveUiLocaleProvider);
  input.searching = state.isSearching;
  const SearchHistoryFrame* frame = state.currentFrame();
  input.frameEditionAbbr = frame != nullptr ? frame->editionAbbr : std::string();
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  // Stands only while the catalogue is not loaded; once it is, the list is replaced below by one
  // without editions the catalogue lacks.
  input.displayedAbbrs = state.displayed.abbrs;
  if (const BibleCatalog* loaded = catalog.valueOrNull()) {
    input.catalog = *loaded;
    input.books = loaded->effectiveBooksFor(input.frameEditionAbbr);
    const std::set<std::string, std::less<>> valid(loaded->editionIds().begin(), loaded->editionIds().end());
    input.displayedAbbrs = state.displayed.pruneValid(valid).abbrs;
  }
  input.actionEditionAbbr = session_.actionEditionAbbr();
  // The action edition must be one of the columns shown. With columns A and C, a session choice of
  // B falls back to the frame's edition, say A; with no frame there is none.
  if (input.actionEditionAbbr && !DisplayedBibles{input.displayedAbbrs}.isDisplayed(*input.actionEditionAbbr)) {
    input.actionEditionAbbr = frame != nullptr ? std::optional<std::string>(frame->editionAbbr) : std::nullopt;
  }
  return input;
}

void SearchResultsView::refresh() { panel_.update(inputFromSession()); }

bool SearchResultsView::copyThrough(const CopyProfile& profile) {
  return copySearchSelection(container_, session_, profile, *this);
}

// The default profile is resolved at each copy, so a changed default applies at once. The toast
// appears only if the copy reports success.
void SearchResultsView::copyDefault() {
  const CopyProfile profile = container_.read(resolvedDefaultCopyProfileProvider);
  if (copyThrough(profile)) showCopySuccess(profile.name);
}

void SearchResultsView::copyWithProfile(const CopyProfile& profile) {
  if (copyThrough(profile)) showCopySuccess(profile.name);
}

void SearchResultsView::showCopySuccess(const std::string& profileName) {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  toasts_.show(makeCopyChordSuccessToast(l10n.searchCopyChordCopied(profileName)), kCopySuccessToast);
}

// A column added brings its edition into view: another edition's open
// information dialog closes, and its own usage notice shows while pending.
// A column removed closes any information dialog.
void SearchResultsView::toggleDisplayedEdition(const std::string& key) {
  session_.toggleDisplayedEdition(key);
  // The pointers below are obtained through this local, which therefore stays in scope until the
  // notice call. They are null while the catalogue loads or when it has no such edition.
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const OrmaxBible* bible = catalog.valueOrNull() != nullptr ? catalog.valueOrNull()->byAbbr(key) : nullptr;
  const BibleMeta* meta = bible != nullptr ? &bible->meta() : nullptr;
  // Asked after the toggle, so "not displayed" means the column was just removed.
  if (!session_.state().displayed.isDisplayed(key)) {
    BibleEditionInfoDialog::dismissUnless("");
    return;
  }
  BibleEditionInfoDialog::dismissUnless(meta != nullptr ? meta->editionKey() : std::string());
  showEditionUsageNoticeIfPending(container_, *this, meta);
}

void SearchResultsView::selectAllResults() { panel_.selectAll(); }

void SearchResultsView::focusResultsFromQuery() {
  const SearchTabState& state = session_.state();
  // With no hits the focus stays in the query field, and keys.front() below is not reached.
  if (state.visibleHits->empty()) return;
  const std::vector<std::int64_t> keys = state.visibleKeys();
  const auto focus = state.selection.focusInternalKey;
  // With visible keys 11, 12, 13 and the focus on 12, the selection is kept, even a multiple one;
  // with the focus on 40, or none, it becomes 11 alone.
  if (!focus || std::find(keys.begin(), keys.end(), *focus) == keys.end()) {
    session_.selectionChanged(ResultListSelection::single(keys.front()));
  }
  panel_.focusList();
}

void SearchResultsView::onDoubleTapHit(const SearchHit& hit) {
  // The copy works from the session's selection, not from the hit, so the selection is settled
  // first. With 11 and 12 selected, a double tap on 12 copies both; one on 20 selects and copies
  // 20 alone.
  if (!session_.state().selection.selectedInternalKeys.contains(hit.internalKey)) {
    session_.selectionChanged(ResultListSelection::single(hit.internalKey));
  }
  copyDefault();
}

void SearchResultsView::openHitInReader(const SearchHit& hit) { openSearchHitInReader(container_, session_, hit); }

void SearchResultsView::leaveToQuery() {
  if (query_ == nullptr) return;
  // A plain grab_focus() would select the whole query, and the next typed character would replace
  // it. Position -1 puts the cursor after the last character.
  query_->grab_focus_without_selecting();
  query_->set_position(-1);
}

namespace {

class SearchResultsViewPane final : public SearchResultsPane {
 public:
  SearchResultsViewPane(lumenar::Container& container, SearchTabSession& session)
      : container_(container), view_(container, session) {}

  Gtk::Widget& widget() override { return view_; }
  void stateChanged() override { view_.refresh(); }
  bool focusResults() override {
    // An unmapped widget cannot usefully take the focus; false asks the caller to try again later.
    if (!view_.get_mapped()) return false;
    view_.panel().focusList();
    return true;
  }
  void focusResultsFromQuery() override { view_.focusResultsFromQuery(); }
  void adoptTabControls(Gtk::Entry& query, Gtk::Box& copySlot) override {
    // A second call would pack another copy button and replace the query layer.
    if (adopted_) return;
    adopted_ = true;
    view_.attachQueryField(query);
    auto* button = Gtk::make_managed<SearchCopyTypographyButton>(container_, [this] { view_.copyDefault(); });
    copySlot.pack_start(*button, Gtk::PACK_SHRINK);
    copySlot.show_all();
  }

 private:
  lumenar::Container& container_;
  SearchResultsView view_;
  bool adopted_ = false;
};

}  // namespace

// Has the signature of SearchResultsPaneMaker, so it can be passed as the tab's maker directly.
std::unique_ptr<SearchResultsPane> makeSearchResultsViewPane(lumenar::Container& container, SearchTabSession& session) {
  return std::make_unique<SearchResultsViewPane>(container, session);
}

}  // namespace lumenar
