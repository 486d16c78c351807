#pragma once

// What the options row of a search tab offers: the entries of the combine
// and affix menus, the three flag chips, what choosing each one does to the
// tab's text options, which of the three drop-down menus is open, and when a
// change of options runs the search again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/search_options.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The labels that the options row and the settings' search defaults share.
const std::string& searchAffixLabel(const AppLocalizations& l10n, SearchAffix affix);
const std::string& searchCombineLabel(const AppLocalizations& l10n, SearchCombine combine);

// One entry of a menu: its value, label and whether it is the current value.
template <class T>
struct SearchOptionMenuEntry {
  T value;
  std::string label{};
  bool selected = false;

  bool operator==(const SearchOptionMenuEntry&) const = default;
};

// anyOrder, inOrder, phrase; and full, prefix, infix, suffix.
std::vector<SearchOptionMenuEntry<SearchCombine>> searchCombineMenuEntries(const AppLocalizations& l10n,
                                                                          const TextSearchOptions& options);
std::vector<SearchOptionMenuEntry<SearchAffix>> searchAffixMenuEntries(const AppLocalizations& l10n,
                                                                      const TextSearchOptions& options);

enum class SearchOptionFlag { ignoreCase, ignoreAccents, ignorePunctuation };

struct SearchOptionFlagChip {
  SearchOptionFlag flag = SearchOptionFlag::ignoreCase;
  // Also the chip's tooltip.
  std::string label{};
  bool value = false;

  bool operator==(const SearchOptionFlagChip&) const = default;
};

// Ignore case, ignore accents, ignore punctuation, in this order.
std::vector<SearchOptionFlagChip> searchOptionFlagChips(const AppLocalizations& l10n, const TextSearchOptions& options);

// The options with one field replaced by the user's choice.
TextSearchOptions withSearchOptionFlag(const TextSearchOptions& options, SearchOptionFlag flag, bool value);

enum class SearchOptionsMenuKind { affix, combine, scope };

// The menu of the row that last claimed to be open; at most one is open.
struct SearchOptionsMenuClaim {
  std::optional<SearchOptionsMenuKind> activeMenu{};

  // The kind becomes the open menu.
  SearchOptionsMenuClaim claim(SearchOptionsMenuKind kind) const { return {kind}; }
  // No open menu, when the kind is the open one; a stale release is ignored.
  SearchOptionsMenuClaim release(SearchOptionsMenuKind kind) const {
    return activeMenu == kind ? SearchOptionsMenuClaim{} : *this;
  }
  // Another menu took the claim: this one closes without releasing.
  bool mustCollapse(SearchOptionsMenuKind kind) const { return activeMenu && *activeMenu != kind; }

  bool operator==(const SearchOptionsMenuClaim&) const = default;
};

// What a search tab does with options that the row reports.
enum class TextOptionsChange {
  // Identical to the tab's: nothing.
  ignored,
  // Stored; the query is blank, so nothing runs.
  stored,
  // Stored, and the search runs again at once.
  storedAndRerun,
};

TextOptionsChange textOptionsChangeFor(const TextSearchOptions& current, const TextSearchOptions& next,
                                       std::u16string_view queryText);

}  // namespace lumenar
