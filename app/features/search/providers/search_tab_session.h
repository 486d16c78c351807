#pragma once

// Everything one search tab owns while it lives, without its widgets: the
// query text, the tab's text options, the history of the searches run in it,
// the sort mode, the selection, the editions shown side by side, and the
// search in flight. The tab's body makes one session when it is built and
// drops it when it goes away; the session reads and writes the search cells
// and asks the body, through its effects, for what only a screen can do
// (snack bars, the query field's text and focus, the tab's title).
//
// Searches of one tab may overlap: each takes the next generation number,
// and only the newest one's outcome is shown and clears the searching flag.
// An outcome that arrives after the session is gone changes nothing.
//
// Everything runs on the loop thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/subscription.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/search/search_backend.h"
#include "core/state/container.h"
#include "features/search/models/displayed_bibles.h"
#include "features/search/models/result_list_selection.h"
#include "features/search/models/search_history_stack.h"

namespace lumenar {

struct SearchTabState {
  explicit SearchTabState(TextSearchOptions options) : textOptions(options) {}

  // The query field's text, as typed.
  std::u16string queryText{};
  SearchHistoryStack history = SearchHistoryStack::empty();
  SearchHitSortMode sortMode = SearchHitSortMode::resultsOrder;
  // The options of the next search.
  TextSearchOptions textOptions;
  ResultListSelection selection{};
  DisplayedBibles displayed{};
  // The edition chosen for actions among the displayed ones.
  std::optional<std::string> pinnedActionEditionAbbr{};
  // A search of the current generation runs.
  bool isSearching = false;
  std::int64_t searchGeneration = 0;
  // The scope picker's panel is open; the scope changed while it was; a
  // search already ran for a committed pick while it was.
  bool scopeOverlayExpanded = false;
  bool scopePickPending = false;
  bool scopePickSearched = false;
  // Editions whose index failure this tab already reported.
  std::set<std::string> indexErrorShownFor{};
  // The current frame's hits in `sortMode` order; shares the outcome's list
  // in results order.
  std::shared_ptr<const std::vector<SearchHit>> visibleHits = std::make_shared<const std::vector<SearchHit>>();

  const SearchHistoryFrame* currentFrame() const { return history.currentFrame(); }
  bool didSearch() const { return !history.isEmpty(); }
  // The current frame's hits, in results order.
  const std::vector<SearchHit>& hits() const;
  // The verse keys of the visible hits, in display order.
  std::vector<std::int64_t> visibleKeys() const;
};

// What only the tab's screen can do. Every member may be left empty.
struct SearchTabEffects {
  // The state changed: the body updates what it shows.
  std::function<void()> stateChanged;
  std::function<void(const std::string&)> showSnackBar;
  // The query field shows the text, with a collapsed caret at its end. The
  // field's change handler is blocked meanwhile (or reports the same text).
  std::function<void(const std::u16string&)> setQueryText;
  // After the next frame, when still shown: the query field takes the focus
  // with a collapsed caret at the end.
  std::function<void()> focusQueryCaretAtEndAfterFrame;
  // After the next frame, when still shown: the results list takes the focus;
  // when it is not attached yet, once more a frame later, then never.
  std::function<void()> focusResultsAfterFrame;
  // The workspace tab's title (none: the default label). Never for tab id 0.
  std::function<void(int tabId, std::optional<std::string> title)> setTabTitle;
};

// What started a search: Enter in the query field or the run button move
// the focus afterwards; Primary+Enter, an options change and a scope pick
// leave it where it is.
struct SearchRunFlags {
  bool fromFieldSubmit = false;
  bool fromSearchButton = false;
};

class SearchTabSession : public std::enable_shared_from_this<SearchTabSession> {
 public:
  // The tab's options start from the default options, read once.
  static std::shared_ptr<SearchTabSession> create(Container& container, int tabId, SearchTabEffects effects);
  ~SearchTabSession();
  SearchTabSession(const SearchTabSession&) = delete;
  SearchTabSession& operator=(const SearchTabSession&) = delete;

  int tabId() const { return tabId_; }
  const SearchTabState& state() const { return state_; }

  // The user edited the query field.
  void queryEdited(std::u16string text);

  // Runs one search of the query as typed in the tab's edition. Refusals
  // (catalog failed or loading, reference profiles failed, no backend, no
  // edition) and a SearchException are snack bars; a search that a newer one
  // replaced changes nothing. Fails only with an error other than those.
  // A search asked for while the catalog or the backend is still on its way
  // is held, the newest one only, and runs with the query as it then stands
  // as soon as both are there: a person who types at start-up is answered.
  Task<void> runSearch(SearchRunFlags flags = {});

  void goHistoryBack();
  void goHistoryForward();
  // Escape in the query field: the current frame's query back into the
  // field, when the field holds another text. No search runs.
  void restoreCommittedQuery();
  // The options editor's change: ignored when identical, stored, and the
  // search runs again when the query is not blank. Never written to the
  // preferences.
  void textOptionsChanged(const TextSearchOptions& options);

  // The scope picker's calls.
  void queryRewritten(std::u16string text);
  void scopePickCommitted();
  void scopeOverlayExpandedChanged(bool expanded);

  // The results list's new selection, also kept in the current frame.
  void selectionChanged(ResultListSelection selection);
  // The edition selector's pick: the tab's edition for the next search.
  void selectEdition(const std::string& editionKey);

  // The results list's header. The sort moves results order → canonical
  // ascending → canonical descending → results order, kept in the current
  // frame with the selection, which stays as it is.
  void cycleSortMode();
  // The column picker: the searched edition is never removed; an absent
  // edition is added (the first one dropped when four are shown). A pinned
  // edition that is no longer shown is unpinned.
  void toggleDisplayedEdition(const std::string& editionKey);
  // A click on a column header: copying and "Read" use that edition.
  void selectActionEdition(const std::string& editionKey);
  // The pinned edition while it is shown, else the current frame's edition;
  // none before the first search.
  std::optional<std::string> actionEditionAbbr() const;

 private:
  SearchTabSession(Container& container, int tabId, SearchTabEffects effects);
  void start();

  static Task<void> runSearchIn(std::weak_ptr<SearchTabSession> weak, SearchRunFlags flags);
  // Why a search cannot start now; stillStarting while the catalog loads or
  // the backend is not there yet, and neither failed.
  enum class Refusal { none, catalogFailed, profilesFailed, stillStarting, noEdition };
  Refusal refusal();
  // The refusal as a message; none for none.
  std::optional<std::string> refusalText(Refusal refusal);
  // Runs the held search once nothing is still starting.
  void runHeldSearch();
  void finishSearch(std::int64_t generation);
  // The outcome moves into the new history frame, which the visible hits
  // share: 24,000 hits are never copied.
  void showOutcome(SearchOutcome outcome, const std::string& edition, SearchRunFlags flags);

  // A walk through the history; nothing at either end.
  void showHistoryPosition(std::optional<SearchHistoryStack> moved);
  void applyFrameToUi(const SearchHistoryFrame& frame);
  void setQueryText(std::u16string text);
  void ensureDisplayedEdition(const std::string& editionKey);
  void syncVisibleHits();
  void updateWorkspaceTabTitle(std::u16string_view query);
  void applyQueryFocusAfterSearch(bool resultsEmpty, SearchRunFlags flags);
  // An edition uninstalled while the tab shows it leaves the columns, and a
  // pinned edition no longer loaded is unpinned: copying and "Read" then act
  // on an edition that is there.
  void followCatalog(const BibleCatalog& catalog);
  void listenToIndexReadiness(const std::optional<std::string>& edition);
  void reportIndexReadiness(const std::string& edition, const AsyncValue<bool>& ready);
  void changed();
  void snackBar(const std::string& text);

  Container& container_;
  const int tabId_;
  SearchTabEffects effects_;
  SearchTabState state_;
  Subscription defaultOptions_;
  Subscription catalog_;
  Subscription effectiveEdition_;
  Subscription indexReady_;
  Subscription idleCachePrep_;
  Subscription backend_;
  // The search asked for while the tab was still starting.
  std::optional<SearchRunFlags> heldRun_;
  // The backend of the newest search while it runs.
  std::shared_ptr<SearchBackend> searchingBackend_;
};

}  // namespace lumenar
