/*
 * Derives what a search tab shows from a snapshot of its state, as plain values that can be
 * compared. The body model and the query bar model are computed separately, but both read the
 * catalog and the tab's history through pointers in their inputs, which must be set; the readiness
 * pointer may be null and then counts as not ready. The catalog can hold a value while it is
 * loading or has an error, so the functions test these states separately.
 */
#include "features/search/models/search_tab_view_model.h"

#include "core/base/utf16.h"

namespace lumenar {

namespace {

constexpr std::size_t kTitleMaxUnits = 48;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool catalogHasEditions(const AsyncValue<BibleCatalog>& catalog) {
  return catalog.hasValue() && !catalog.hasError() && !catalog.value().editionIds().empty();
}

// A value that is still being reloaded does not count, even if it was true before.
bool loadedTrue(const AsyncValue<bool>* value) {
  return value != nullptr && !value->isLoading() && value->hasValue() && value->value();
}

}  // namespace

bool isActiveSearchTab(int tabId, std::optional<int> activeTabId) {
  return tabId == kStandaloneSearchTabId || activeTabId == tabId;
}

std::optional<std::string> searchTabTitleFor(std::u16string_view query) {
  const std::u16string_view text = trimView(query);
  if (text.empty()) return std::nullopt;
  if (text.size() <= kTitleMaxUnits) return utf16ToUtf8(text);
  // One unit is left for the ellipsis, so a cut title has at most 48 units. If the 47th unit is a
  // high surrogate, its partner would fall behind the cut, so the pair is dropped whole and 46
  // units stay.
  std::size_t kept = kTitleMaxUnits - 1;
  if (isHighSurrogate(text[kept - 1])) --kept;
  return utf16ToUtf8(text.substr(0, kept)) + "\u2026";
}

SearchTabBodyModel searchTabBodyModel(const AppLocalizations& l10n, const SearchTabBodyInputs& inputs) {
  const AsyncValue<BibleCatalog>& catalog = *inputs.catalog;
  SearchTabBodyModel body;
  if (catalog.hasError()) body.catalogErrorBanner = l10n.searchCatalogLoadFailed(catalog.errorText());
  if (!catalog.isLoading() && catalog.hasValue() && catalog.value().editionIds().empty()) {
    body.noEditionBanner = l10n.searchNoEditionLoaded();
  }
  const SearchHistoryFrame* frame = inputs.history->currentFrame();
  body.showSummaryLine = !inputs.history->isEmpty() && frame != nullptr;
  // The order of the tests matters: an empty history wins over a missing frame, and a search
  // without hits reports no matches even when the catalog has no value.
  if (inputs.history->isEmpty()) {
    body.results = SearchResultsArea::placeholder;
  } else if (frame == nullptr || frame->hits().empty()) {
    body.results = SearchResultsArea::noMatches;
  } else if (!catalog.hasValue()) {
    body.results = SearchResultsArea::nothing;
  } else {
    body.results = SearchResultsArea::results;
  }
  // An edition whose index is not ready is not enough for the bar: readiness must also be unknown
  // or loading, or the reference profiles still loading. An index that settled as false or failed
  // therefore does not keep the bar running.
  const bool indexPending = inputs.hasEffectiveEdition && !loadedTrue(inputs.indexReady);
  const bool readinessLoading = inputs.indexReady == nullptr || inputs.indexReady->isLoading();
  body.showProgress = catalog.isLoading() || (catalogHasEditions(catalog) && indexPending &&
                                              (readinessLoading || inputs.referenceProfilesLoading));
  return body;
}

SearchOmniboxModel searchOmniboxModel(const SearchOmniboxInputs& inputs) {
  const AsyncValue<BibleCatalog>& catalog = *inputs.catalog;
  SearchOmniboxModel bar;
  bar.canRun = inputs.hasBackend && !inputs.isSearching;
  bar.canSubmit = !inputs.isSearching;
  bar.indexReady = inputs.edition->has_value() && loadedTrue(inputs.indexReady);
  const bool loaded = !catalog.isLoading() && catalogHasEditions(catalog);
  bar.showEditionSelector = loaded;
  // Without the selector there is nothing to stack, so the width counts only when it shows.
  bar.sideBySide = !bar.showEditionSelector || inputs.availableWidth >= kOmniboxSideBySideMinWidth;
  if (loaded) {
    // The first star follows the pointer and the second opens the optional. front() is valid
    // because loaded implies at least one edition.
    const std::string& key = inputs.edition->has_value() ? **inputs.edition : catalog.value().editionIds().front();
    if (catalog.value().byAbbr(key) != nullptr) bar.infoEditionKey = key;
  }
  bar.canGoBack = inputs.history->canGoBack();
  bar.canGoForward = inputs.history->canGoForward();
  return bar;
}

}  // namespace lumenar
