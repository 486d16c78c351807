#pragma once

// Workspace and search defaults kept in the preferences: the kind of the tab
// opened at start-up, whether the search option menus open on hover, the
// default edition and the default text options of a new search.

#include <string>

#include "core/search/search_options.h"
#include "core/state/container.h"
#include "core/workspace/workspace_tab_kind.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

// "workspace.defaultTabKind" by exact name, else search.
WorkspaceTabKind workspaceTabKindFromPrefs(const PrefsStore& store);
// "search.optionsOpenOnHover", false unless stored as a boolean.
bool searchOpenOnHoverFromPrefs(const PrefsStore& store);
// "search.defaultEditionAbbr" as stored (any text), "auto" when absent.
std::string searchDefaultEditionAbbrFromPrefs(const PrefsStore& store);
// The five search.default keys; affix prefix, anyOrder, ignore case and
// accents, keep punctuation for what is absent or unknown.
TextSearchOptions searchDefaultTextOptionsFromPrefs(const PrefsStore& store);

// Each operation writes the store and then takes the value; a failed write
// throws and keeps the previous value.
class WorkspaceDefaultTabKindNotifier : public Notifier<WorkspaceTabKind> {
 public:
  WorkspaceTabKind build() override;
  void setKind(WorkspaceTabKind kind);
};

class SearchOptionsOpenOnHoverNotifier : public Notifier<bool> {
 public:
  bool build() override;
  void setOpenOnHover(bool value);
};

class SearchDefaultEditionAbbrNotifier : public Notifier<std::string> {
 public:
  std::string build() override;
  // "auto" or an edition key.
  void setAbbr(const std::string& abbr);
};

class SearchDefaultTextOptionsNotifier : public Notifier<TextSearchOptions> {
 public:
  TextSearchOptions build() override;
  // Writes affix, combine, ignore case, ignore accents and ignore punctuation,
  // in this order.
  void setOptions(const TextSearchOptions& options);
};

// For the settings screen: follows its writes.
inline constexpr auto workspaceDefaultTabKindProvider =
    makeNotifierProvider<WorkspaceDefaultTabKindNotifier>("workspaceDefaultTabKindProvider");

// The kind of the first tab: read from the store once per run, so changing
// the setting affects only the next start.
inline constexpr auto workspaceStartupKindProvider = makeProvider<WorkspaceTabKind>(
    "workspaceStartupKindProvider", [](Ref& ref) { return workspaceTabKindFromPrefs(*ref.watch(prefsStoreProvider)); });

inline constexpr auto searchOptionsOpenOnHoverProvider =
    makeNotifierProvider<SearchOptionsOpenOnHoverNotifier>("searchOptionsOpenOnHoverProvider");

// "auto" or an edition key, which need not name a loaded edition.
inline constexpr auto searchDefaultEditionAbbrProvider =
    makeNotifierProvider<SearchDefaultEditionAbbrNotifier>("searchDefaultEditionAbbrProvider");

inline constexpr auto searchDefaultTextOptionsProvider =
    makeNotifierProvider<SearchDefaultTextOptionsNotifier>("searchDefaultTextOptionsProvider");

}  // namespace lumenar
