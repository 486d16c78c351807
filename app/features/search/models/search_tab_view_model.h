#pragma once

// The rules that a search tab's body and query bar only show: whether the
// tab is the active one, the tab's title from its query, what the body
// holds (banners, summary line, placeholder or results, progress bar) and how
// the query bar lays itself out and whether it may run a search.

#include <optional>
#include <string>
#include <string_view>

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/async_value.h"
#include "features/search/models/search_history_stack.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The standalone search page's tab id; no workspace tab has it.
inline constexpr int kStandaloneSearchTabId = 0;

// Tab id 0 always; otherwise the workspace's active tab.
bool isActiveSearchTab(int tabId, std::optional<int> activeTabId);

// The tab's title for a query: none for a blank query (the tab strip then
// shows the default label), the trimmed query when it has at most 48 UTF-16
// units, else its first 47 units and "…". A cut never splits a surrogate
// pair: it then keeps 46 units.
std::optional<std::string> searchTabTitleFor(std::u16string_view query);

enum class SearchResultsArea {
  // Before the tab's first search: "Type a search to see results".
  placeholder,
  // The current search found nothing: "No verses matched.".
  noMatches,
  // Hits, but no catalog to show them with.
  nothing,
  results,
};

struct SearchTabBodyModel {
  // "Could not load bundled Bibles: " and the error, while the load failed.
  std::optional<std::string> catalogErrorBanner{};
  // The catalog is loaded and holds no edition.
  std::optional<std::string> noEditionBanner{};
  bool showSummaryLine = false;
  SearchResultsArea results = SearchResultsArea::placeholder;
  // The thin progress bar along the top edge.
  bool showProgress = false;

  bool operator==(const SearchTabBodyModel&) const = default;
};

struct SearchTabBodyInputs {
  const AsyncValue<BibleCatalog>* catalog = nullptr;
  bool hasEffectiveEdition = false;
  // The effective edition's readiness; none without an edition.
  const AsyncValue<bool>* indexReady = nullptr;
  bool referenceProfilesLoading = false;
  const SearchHistoryStack* history = nullptr;
};

SearchTabBodyModel searchTabBodyModel(const AppLocalizations& l10n, const SearchTabBodyInputs& inputs);

// The query field shares a row with the edition selector from this width of
// the bar right of the history buttons; below it they are stacked.
inline constexpr double kOmniboxSideBySideMinWidth = 542;

struct SearchOmniboxModel {
  // A backend exists and no search of the tab is running.
  bool canRun = false;
  // Enter in the query field asks for a search: whenever no search of the
  // tab is running. Before the backend is there the tab holds the search
  // until it can run, so a query typed at start-up is never lost.
  bool canSubmit = false;
  // Only colours the run button's icon: a search may run before.
  bool indexReady = false;
  // The edition selector and the information button show.
  bool showEditionSelector = false;
  bool sideBySide = true;
  // The edition the information button describes: the tab's, else the
  // catalog's first; none without a loaded edition.
  std::optional<std::string> infoEditionKey{};
  bool canGoBack = false;
  bool canGoForward = false;

  bool operator==(const SearchOmniboxModel&) const = default;
};

struct SearchOmniboxInputs {
  const AsyncValue<BibleCatalog>* catalog = nullptr;
  bool hasBackend = false;
  bool isSearching = false;
  const std::optional<std::string>* edition = nullptr;
  // The edition's readiness; none without an edition.
  const AsyncValue<bool>* indexReady = nullptr;
  double availableWidth = 0;
  const SearchHistoryStack* history = nullptr;
};

SearchOmniboxModel searchOmniboxModel(const SearchOmniboxInputs& inputs);

}  // namespace lumenar
