#pragma once

// The command palette's tree, built afresh at every build of the palette so
// that its labels follow the interface language and its "About this Bible"
// entry the active tab. The tab and tour commands act on the container's
// cells; what needs a screen (the settings dialog, the edition information
// dialog, the user guide) goes through the host's actions.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/container.h"
#include "core/workspace/settings_destination.h"
#include "core/workspace/workspace_tabs_state.h"
#include "features/app_shell/models/command_palette_query.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct CommandPaletteHostActions {
  std::function<void(SettingsDestination)> openSettings;
  std::function<void(const BibleMeta&)> showBibleInfo;
  std::function<void()> openGuide;
};

// "new-tab" (search, reader, tracker), "settings" (general, theme,
// typographic, copy, modules), "shortcuts", "bible-info" when `activeBible`
// is given, "guide", "replay-tour".
std::vector<PaletteEntry> buildCommandPaletteEntries(Container& container, const AppLocalizations& l10n,
                                                     const CommandPaletteHostActions& host,
                                                     const std::optional<BibleMeta>& activeBible);

// Whether the information dialog has anything to show for the edition: a
// copyright, publication, usage, page, long title, author, publisher or
// publisher address that is not blank.
bool bibleMetaHasDisplayableNotice(const BibleMeta& meta);

// The edition key that a search or reader tab shows, or none.
using PaletteTabEditionLookup = std::function<std::optional<std::string>(WorkspaceTabKind kind, int tabId)>;

// The Bible the "bible-info" entry speaks of: the active tab's edition (search
// and reader tabs only) in the last loaded catalog, when it has something to
// show; none otherwise, and before a first load has finished.
std::optional<BibleMeta> paletteActiveBibleMeta(const WorkspaceTabsState& tabs, const PaletteTabEditionLookup& editionOf,
                                                const AsyncValue<BibleCatalog>& catalog);

}  // namespace lumenar
