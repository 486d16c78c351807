#pragma once

// The page of a pending tab: which kinds it offers, and whether it carries
// the tour's picker target.

#include <optional>
#include <string>
#include <vector>

#include "core/theme/model/theme_palette.h"
#include "core/workspace/workspace_tabs_state.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct NewTabPickerTile {
  WorkspaceTabKind kind;
  std::string title;
  std::optional<std::string> subtitle;
  // The colours of the tile: the new-tab palette's fill and text on it.
  NewTabPaletteRole role;

  bool operator==(const NewTabPickerTile&) const = default;
};

// "Choose tab type".
std::string newTabPickerHeading(const AppLocalizations& l10n);

// Search ("New search tab (Ctrl+T)" under it), reader, tracker.
std::vector<NewTabPickerTile> newTabPickerTiles(const AppLocalizations& l10n);

// Only the picker of the tour's pending tab carries the tour's target.
bool newTabPickerCarriesTourTarget(std::optional<int> tourPendingTabId, int pickerTabId);

}  // namespace lumenar
