#pragma once

// The text shown for a tab, and the native window's title: the active tab's
// label, " — " and the product name, or the product name alone when no tab is
// active.

#include <optional>
#include <string>
#include <string_view>

#include "core/workspace/workspace_tabs_state.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// "New tab" for a pending tab; a search or reader tab's title, else "Search"
// or "Reader"; a tracker tab's title after "Tracker: ", or "Tracker" alone
// when it has none or its title is that very word. An empty title counts as
// none.
std::string workspaceTabLabel(const WorkspaceTab& tab, const AppLocalizations& l10n);

std::string desktopWindowTitle(const AppLocalizations& l10n, std::optional<std::string_view> activeTabLabel);
std::string desktopWindowTitle(const AppLocalizations& l10n, const WorkspaceTab* activeTab);

}  // namespace lumenar
